// The game's own menu and level selection scenes, played in process: what their wiring does
// when the player presses through them.
#include <gtest/gtest.h>

#include "driving/LevelState.h"
#include "frontend/Register.h"
#include "frontend/levelselection1.h"
#include "platform/Rendering.h"
#include "platform/SceneLoader.h"
#include "platform/Sound.h"
#include "platform/Widgets.h"
#include "platform/headless/HeadlessServices.h"

namespace kovel {
namespace {

struct GameScenes : ::testing::Test {
  ScriptRegistry registry;
  HeadlessServices services;
  std::unique_ptr<FolderSceneLibrary> library;
  std::unique_ptr<World> world;
  std::vector<std::string> errors;

  void SetUp() override {
    registerFrontendScripts(registry);
    library = std::make_unique<FolderSceneLibrary>(std::string(KOVEL_ASSETS_DIR) + "/scenes", registry);
    world = std::make_unique<World>(services.services(), *library);
    world->setTrace([this](const std::string& l) {
      if (l.find(" error ") != std::string::npos) errors.push_back(l);
    });
  }
  void TearDown() override {
    services.analytics.join();
    EXPECT_TRUE(errors.empty()) << errors.front();
    LevelNO = 0;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(secondsToTicks(1.0 / 60));
  }
  Object& at(const std::string& path) {
    Object* o = world->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  void press(const std::string& path) {
    auto* b = at(path).get<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->press()) << path << " did not press";
  }
};

TEST_F(GameScenes, TheProfileOpensWithTheCameraAndShowsWhatIsSavedOnSave) {
  ASSERT_TRUE(world->openScene(scenes::kMainMenu));
  frames(1);
  EXPECT_EQ(at("Canvas/Main/Card/Name").get<Text>()->text(), "Player Name");

  press("Canvas/Main/Buttons/Profile");
  EXPECT_FALSE(at("Canvas/Main").shown());
  EXPECT_TRUE(at("Canvas/ProfileP").shown());
  EXPECT_FALSE(at("Jeep").shown());
  EXPECT_TRUE(at("MenuCamera").get<Animator>()->getBool("forward"));
  EXPECT_TRUE(at("Canvas/ProfileP/Male/Tick").shown());

  at("Canvas/ProfileP/NameField/Input").get<Text>()->setText("Sam");
  press("Canvas/ProfileP/Pictures/Image2");
  press("Canvas/ProfileP/Flags/Flag2");  // Indonesia, stored as the game spells it
  press("Canvas/ProfileP/Female");
  EXPECT_TRUE(at("Canvas/ProfileP/Female/Tick").shown());
  EXPECT_FALSE(at("Canvas/ProfileP/Male/Tick").shown());
  press("Canvas/ProfileP/Save");
  EXPECT_EQ(services.settings->getString("flagname"), "indonasia");
  EXPECT_TRUE(at("Canvas/ProfileP/Display/Pic2").shown());
  EXPECT_TRUE(at("Canvas/ProfileP/Display/Frame").shown());
  EXPECT_TRUE(at("Canvas/ProfileP/Display/Flag2").shown());
  EXPECT_FALSE(at("Canvas/ProfileP/Display/NoFlag").shown());
  frames(1);
  EXPECT_EQ(at("Canvas/Main/Card/Name").get<Text>()->text(), "Sam");

  press("Canvas/ProfileP/Back");
  EXPECT_TRUE(at("Canvas/Main").shown());
  EXPECT_TRUE(at("Jeep").shown());
  EXPECT_TRUE(at("MenuCamera").get<Animator>()->getBool("back"));
}

TEST_F(GameScenes, EveryPictureAndFlagButtonStoresANameEditKnows) {
  ASSERT_TRUE(world->openScene(scenes::kMainMenu));
  frames(1);
  press("Canvas/Main/Buttons/Profile");
  for (int i = 1; i <= 6; ++i) {
    press("Canvas/ProfileP/Pictures/Image" + std::to_string(i));
    press("Canvas/ProfileP/Save");
    EXPECT_TRUE(at("Canvas/ProfileP/Display/Pic" + std::to_string(i)).shown()) << i;
  }
  for (int i = 0; i < 10; ++i) {
    press("Canvas/ProfileP/Flags/Flag" + std::to_string(i));
    press("Canvas/ProfileP/Save");
    EXPECT_TRUE(at("Canvas/ProfileP/Display/Flag" + std::to_string(i)).shown()) << i;
  }
}

TEST_F(GameScenes, TheMenuPanelsOpenAndClose) {
  ASSERT_TRUE(world->openScene(scenes::kMainMenu));
  frames(1);
  press("Canvas/Main/Buttons/Settings");
  EXPECT_TRUE(at("Canvas/SettingP").shown());
  press("Canvas/SettingP/Help/GotIt");
  EXPECT_FALSE(at("Canvas/SettingP/Help").shown());
  press("Canvas/SettingP/Schemes/Tilt");
  EXPECT_EQ(world->controlScheme(), ControlScheme::Tilt);
  at("Canvas/SettingP/Music").get<Slider>()->setValue(0.25f);
  EXPECT_FLOAT_EQ(at("Music").get<Sound>()->volume(), 0.25f);
  press("Canvas/SettingP/Close");
  EXPECT_FALSE(at("Canvas/SettingP").shown());
  press("Canvas/Main/Buttons/About");
  frames(1);
  EXPECT_TRUE(at("Canvas/AboutUsPanel").shown());
  press("Canvas/AboutUsPanel/Box/Back");
  frames(1);
  EXPECT_FALSE(at("Canvas/AboutUsPanel").shown());
  press("Canvas/Main/Buttons/Exit");
  press("Canvas/ExitP/Box/No");
  EXPECT_FALSE(at("Canvas/ExitP").shown());
  EXPECT_EQ(services.device.links.size(), 0u);
  for (const char* link : {"Privacy", "RateUs", "MoreGames", "TruckGame"}) press(std::string("Canvas/Main/Links/") + link);
  EXPECT_EQ(services.device.links.size(), 4u);
}

// Completing level i unlocks entry i: entry i must be the button that starts level i.
TEST_F(GameScenes, EntryIOfTheUnlockListIsTheButtonOfLevelI) {
  ASSERT_TRUE(world->openScene(scenes::kLevelSelection));
  frames(1);
  auto& select = *at("Select").get<levelselection1>();
  ASSERT_EQ(select.LevelButton.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    Object& entry = select.LevelButton[i];
    Button& b = *entry.get<Button>();
    EXPECT_EQ(b.pressable(), i == 0) << i;
    EXPECT_EQ(entry.child(0).shownSelf(), i != 0) << i;  // the lock mark
    ASSERT_TRUE(b.onPress) << i;
    EXPECT_EQ(b.onPress.op->name, "selectLevel");
    EXPECT_EQ(b.onPress.arg.i, i);
  }
  press("Canvas/FreeDrive");
  EXPECT_EQ(LevelNO, 20);
  EXPECT_TRUE(at("Canvas/Loading").shown());
}

}  // namespace
}  // namespace kovel
