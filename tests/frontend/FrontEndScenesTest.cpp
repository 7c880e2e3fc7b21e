// The game's own menu and level selection scenes, played in process: what their wiring does
// when the player presses through them.
#include <gtest/gtest.h>

#include "driving/LevelState.h"
#include "frontend/Register.h"
#include "frontend/LevelSelectScreen.h"
#include "platform/Rendering.h"
#include "platform/SceneLoader.h"
#include "platform/UiScreen.h"
#include "platform/Sound.h"
#include "platform/Widgets.h"
#include "platform/headless/HeadlessServices.h"

namespace kovel {
namespace {

// Opens the real scene files in a World on headless services, presses widgets by their path, and
// reads back the widgets, the stored settings and the world's state. SetUp registers the scripts
// before the library and the world are built on them, and a test stores its settings before it
// opens a scene, as an earlier run would have left them. Time passes only through frames, so
// effects that take time are stepped by a count of frames. Error lines in the world's trace gather
// in errors and fail the test in TearDown, even when its own checks passed. The parameterized
// suites derive from this fixture for level unlocking, restored choices and panel layout.
struct GameScenes : ::testing::Test {
  ScriptRegistry registry;
  HeadlessServices services;
  // The library is built on the registry, and the world on the services and the library. Members
  // are destroyed in reverse order, so the world goes before what it was built on; keep this order
  // when adding fields.
  std::unique_ptr<FolderSceneLibrary> library;
  std::unique_ptr<World> world;
  std::vector<std::string> errors;

  void SetUp() override {
    registerFrontendScripts(registry);
    library = std::make_unique<FolderSceneLibrary>(std::string(KOVEL_ASSETS_DIR) + "/scenes", registry);
    world = std::make_unique<World>(services.services(), *library);
    world->setTrace([this](const std::string& l) {
      // Matches the word with a space on both sides, so a path or a text that merely contains
      // "error" inside another word does not count.
      if (l.find(" error ") != std::string::npos) errors.push_back(l);
    });
  }
  void TearDown() override {
    services.analytics.join();
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // LevelNO is a global that outlives the fixture; a level chosen in one test would otherwise
    // still be set in the next.
    LevelNO = 0;
  }
  // Steps of a sixtieth of a second, whatever the real clock says: frames(150) is 2.5 s of game
  // time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(secondsToTicks(1.0 / 60));
  }
  // Finds hidden objects too, which the checks for something not shown depend on. A wrong path
  // throws, which ends the test as a failure instead of dereferencing null.
  Object& at(const std::string& path) {
    Object* o = world->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // A failed ASSERT returns from this helper only, and the calling test goes on. It also demands
  // that the button accepts the press, so a tile expected to be locked has to call Button::press
  // itself.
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

  // Sets the field's text directly, with no key events; it reaches the menu's card only after
  // Save.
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
  // The display inside the profile is checked right after Save, the card after one more frame. The
  // card lies under Canvas/Main, which is hidden at this point, and its text must be up to date
  // all the same.
  frames(1);
  EXPECT_EQ(at("Canvas/Main/Card/Name").get<Text>()->text(), "Sam");

  press("Canvas/ProfileP/Back");
  EXPECT_TRUE(at("Canvas/Main").shown());
  EXPECT_TRUE(at("Jeep").shown());
  EXPECT_TRUE(at("MenuCamera").get<Animator>()->getBool("back"));
}

// Saving after choosing only a picture or a flag keeps the stored name: the field opens holding it.
TEST_F(GameScenes, APictureOrFlagShowsAsChosenAtOnceAndSavingItKeepsTheName) {
  services.settings->setString("name", "Sam");
  ASSERT_TRUE(world->openScene(scenes::kMainMenu));
  frames(1);
  press("Canvas/Main/Buttons/Profile");
  EXPECT_EQ(at("Canvas/ProfileP/NameField/Input").get<Text>()->text(), "Sam");
  // Returns the zero-based indices of the selected buttons among n. Pictures are numbered from 1
  // and flags from 0, so the comparison adds 1 for pictures only: Image5 is reported as 4, Flag7
  // as 7. Returning a list rather than one index also catches two buttons marked at once.
  auto chosen = [&](const std::string& group, const char* name, int n) {
    std::vector<int> marked;
    for (int i = 0; i < n; ++i)
      if (at("Canvas/ProfileP/" + group + "/" + name + std::to_string(i + (group == "Pictures"))).get<Button>()->selected)
        marked.push_back(i);
    return marked;
  };
  EXPECT_EQ(chosen("Pictures", "Image", 6), std::vector<int>{});
  press("Canvas/ProfileP/Pictures/Image3");
  // A second pick must replace the first: the expected list is {4}, not {2, 4}.
  press("Canvas/ProfileP/Pictures/Image5");
  EXPECT_EQ(chosen("Pictures", "Image", 6), std::vector<int>{4}) << "before Save";
  press("Canvas/ProfileP/Flags/Flag7");
  EXPECT_EQ(chosen("Flags", "Flag", 10), std::vector<int>{7});
  press("Canvas/ProfileP/Save");
  EXPECT_EQ(services.settings->getString("name"), "Sam");
  press("Canvas/ProfileP/Back");
  // Opened again, the stored choices are the chosen ones.
  press("Canvas/Main/Buttons/Profile");
  EXPECT_EQ(chosen("Pictures", "Image", 6), std::vector<int>{4});
  EXPECT_EQ(chosen("Flags", "Flag", 10), std::vector<int>{7});
  EXPECT_EQ(at("Canvas/ProfileP/NameField/Input").get<Text>()->text(), "Sam");
}

// Walks through all the choices in one open profile, saving after each. A button whose stored name
// is not recognised would leave its picture or flag hidden in the display. Only the newly chosen
// one is checked, not that the one before it went away.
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
  EXPECT_TRUE(at("Canvas/SettingP/Help").shown()) << "the schemes explained, the first time";
  // Stored as soon as the card appears, before GotIt is pressed.
  EXPECT_EQ(services.settings->getInt("SchemeHelpSeen"), 1);
  press("Canvas/SettingP/Help/GotIt");
  EXPECT_FALSE(at("Canvas/SettingP/Help").shown());
  EXPECT_TRUE(at("Canvas/SettingP/Schemes/Touch").get<Button>()->selected);
  press("Canvas/SettingP/Schemes/Tilt");
  EXPECT_EQ(world->controlScheme(), ControlScheme::Tilt);
  EXPECT_TRUE(at("Canvas/SettingP/Schemes/Tilt").get<Button>()->selected) << "the choice shows at once";
  EXPECT_FALSE(at("Canvas/SettingP/Schemes/Touch").get<Button>()->selected);
  EXPECT_TRUE(at("Canvas/SettingP/Traffic/Busy").get<Button>()->selected) << "busy traffic unless chosen otherwise";
  press("Canvas/SettingP/Traffic/Light");
  // The default of -1 tells a missing key from a stored value.
  EXPECT_EQ(services.settings->getInt("Traffic", -1), 1);
  EXPECT_TRUE(at("Canvas/SettingP/Traffic/Light").get<Button>()->selected);
  EXPECT_FALSE(at("Canvas/SettingP/Traffic/Busy").get<Button>()->selected);
  // The volume must follow the slider at once: no frame passes and the panel is not closed before
  // the sound is read.
  at("Canvas/SettingP/Music").get<Slider>()->setValue(0.25f);
  EXPECT_FLOAT_EQ(at("Music").get<Sound>()->volume(), 0.25f);
  press("Canvas/SettingP/Close");
  EXPECT_FALSE(at("Canvas/SettingP").shown());
  press("Canvas/Main/Buttons/Settings");
  EXPECT_FALSE(at("Canvas/SettingP/Help").shown()) << "not again by itself";
  press("Canvas/SettingP/HelpButton");
  EXPECT_TRUE(at("Canvas/SettingP/Help").shown()) << "but when asked for";
  press("Canvas/SettingP/Help/GotIt");
  press("Canvas/SettingP/Close");
  press("Canvas/Main/Buttons/About");
  frames(1);
  EXPECT_TRUE(at("Canvas/AboutUsPanel").shown());
  press("Canvas/AboutUsPanel/Box/Back");
  frames(1);
  EXPECT_FALSE(at("Canvas/AboutUsPanel").shown());
  press("Canvas/Main/Buttons/Exit");
  press("Canvas/ExitP/Box/No");
  EXPECT_FALSE(at("Canvas/ExitP").shown());
  // Nothing pressed so far may open a link, so the four counted below come from the four link
  // buttons.
  EXPECT_EQ(services.device.links.size(), 0u);
  world->setPagesFolder(std::string(KOVEL_ASSETS_DIR) + "/pages");  // as the game sets it
  for (const char* link : {"Privacy", "RateUs", "MoreGames", "TruckGame"}) press(std::string("Canvas/Main/Links/") + link);
  EXPECT_EQ(services.device.links.size(), 4u);
}

// Finishing level i stores levels<i>, which must open the tile of the level after it, so that every
// lesson, the second series included, can be reached from the first.
struct FinishedCase {
  // Zero-based, the number in the stored key, while tiles count from 1. Finishing level 3 stores
  // levels3 and opens level 4, which is tile 5.
  int finished;
  int opens;  // the tile (as numbered on screen) that opens besides the first; 0 for none
};

class FinishedLevel : public GameScenes, public ::testing::WithParamInterface<FinishedCase> {};

TEST_P(FinishedLevel, OpensTheTileOfTheNextLevel) {
  services.settings->setInt("levels" + std::to_string(GetParam().finished), 1);
  ASSERT_TRUE(world->openScene(scenes::kLevelSelection));
  frames(1);
  std::vector<int> tiles;
  for (int n = 1; n <= 20; ++n) tiles.push_back(n);
  // The third series' tiles are taken from its table, since their numbers need not follow on from
  // 20.
  for (const ThirdSeriesLesson& row : kThirdSeries) tiles.push_back(row.level + 1);
  for (int n : tiles) {
    SCOPED_TRACE("tile " + std::to_string(n));
    Object& tile = at("Canvas/levelpanel/Level" + std::to_string(n));
    Button& b = *tile.get<Button>();
    // Only one level is stored as finished, so exactly these tiles may be open. With level 3
    // finished, tiles 1 and 5 open, while tile 4, the finished level's own, stays locked.
    bool open = n == 1 || n == GetParam().opens;
    EXPECT_EQ(b.pressable(), open);
    // The lock mark is found by position, so it has to stay the tile's first child in the scene.
    EXPECT_EQ(tile.child(0).shownSelf(), !open);  // the lock mark
    ASSERT_TRUE(b.onPress);
    EXPECT_EQ(b.onPress.arg.i, n - 1) << "a tile starts its own level";
  }
}

// The cases sit at the joins, where adding 2 to the finished level stops giving the tile: 18 gives
// 20, but 19 leads to the third series' first tile. The last row is found by the table's size, so
// it moves along when lessons are added.
INSTANTIATE_TEST_SUITE_P(Levels, FinishedLevel,
                         ::testing::Values(FinishedCase{0, 2}, FinishedCase{3, 5},
                                           FinishedCase{9, 11},  // the last story lesson opens the second series
                                           // the second series' last opens the third, whose each
                                           // opens the next in its table; free drive opens none
                                           FinishedCase{18, 20}, FinishedCase{19, kSignallingLevel + 1},
                                           FinishedCase{20, 0},
                                           FinishedCase{kSignallingLevel, kThirdSeries[1].level + 1},
                                           FinishedCase{kThirdSeries[std::size(kThirdSeries) - 1].level, 0}));

TEST_F(GameScenes, ALockedTileShakesAndNamesTheLessonThatOpensIt) {
  ASSERT_TRUE(world->openScene(scenes::kLevelSelection));
  frames(1);
  Button& tile = *at("Canvas/levelpanel/Level4").get<Button>();
  // A copy taken before the press, because the shake changes the offset in place.
  const Vec2 rest = tile.rect.offset;
  EXPECT_FALSE(tile.press()) << "locked";
  EXPECT_EQ(LevelNO, 0);
  EXPECT_FALSE(at("Canvas/Loading").shown());
  Object& hint = at("Canvas/LockedHint");
  EXPECT_TRUE(hint.shown());
  EXPECT_EQ(hint.get<Text>()->text(), "Finish lesson 3 to open this one");
  // Three frames are 0.05 s, well inside the shake. The counts add up from here: 3 + 24 = 27
  // frames is 0.45 s, and 160 more make 187 frames, about 3.1 s.
  frames(3);
  EXPECT_NE(tile.rect.offset.x, rest.x) << "it shakes";
  EXPECT_EQ(tile.rect.offset.y, rest.y);
  frames(24);  // 0.45 s in all
  // Compared exactly, so that repeated shakes cannot make a tile drift from its place.
  EXPECT_EQ(tile.rect.offset, rest) << "and comes back to rest";
  EXPECT_TRUE(hint.shown());
  frames(160);  // past 3 s
  EXPECT_FALSE(hint.shown());
  // The second series names its own lessons; an open tile takes the hint away.
  EXPECT_FALSE(at("Canvas/levelpanel/Level11").get<Button>()->press());
  EXPECT_EQ(hint.get<Text>()->text(), "Finish lesson 10 to open this one");
  // The third series' first is opened by the second series' last; the next by the one before it
  // in the series, which need not be the number before it.
  EXPECT_FALSE(at("Canvas/levelpanel/Level" + std::to_string(kSignallingLevel + 1)).get<Button>()->press());
  EXPECT_EQ(hint.get<Text>()->text(), "Finish lesson 20 to open this one");
  EXPECT_FALSE(at("Canvas/levelpanel/Level" + std::to_string(kThirdSeries[1].level + 1)).get<Button>()->press());
  EXPECT_EQ(hint.get<Text>()->text(), "Finish lesson " + std::to_string(kSignallingLevel + 1) + " to open this one");
  press("Canvas/levelpanel/Level1");
  EXPECT_FALSE(hint.shown());
  EXPECT_TRUE(at("Canvas/Loading").shown());
}

// A player's choices from an earlier run: the splash and the menu put them back.
struct StoredCase {
  // Also the suffix of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  int scheme;    // stored "MobileControl"; -1 for none
  float volume;  // stored "MenuMusic"; -1 for none
  ControlScheme expected;
  float expectedVolume;
};

class StoredChoices : public GameScenes, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredChoices, TheSplashAndTheMenuPutThemBack) {
  const StoredCase& c = GetParam();
  // Only values from 0 up are stored. A volume of 0 is a real choice, silence, and must not be
  // mistaken for a missing one.
  if (c.scheme >= 0) services.settings->setInt("MobileControl", c.scheme);
  if (c.volume >= 0) services.settings->setFloat("MenuMusic", c.volume);
  ASSERT_TRUE(world->openScene("splash"));
  frames(1);
  EXPECT_EQ(world->controlScheme(), c.expected) << "from the first screen on";
  // 2.5 s, enough for the splash to hand over to the menu.
  frames(150);
  ASSERT_NE(world->find("Menu"), nullptr) << "the menu opened";
  EXPECT_EQ(world->controlScheme(), c.expected);
  EXPECT_FLOAT_EQ(at("Canvas/SettingP/Music").get<Slider>()->value(), c.expectedVolume);
  EXPECT_FLOAT_EQ(at("Music").get<Sound>()->volume(), c.expectedVolume);
  // Listed in the order of ControlScheme's values, since the loop compares the index with the
  // expected scheme cast to int.
  const char* names[] = {"Touch", "Steering", "Tilt"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(at(std::string("Canvas/SettingP/Schemes/") + names[i]).get<Button>()->selected,
              i == static_cast<int>(c.expected))
        << names[i];
}

// Covers nothing stored, a stored zero volume, and a scheme number outside the known ones, which
// falls back to touch buttons.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredChoices,
    ::testing::Values(StoredCase{"Nothing", -1, -1, ControlScheme::TouchButtons, 0.6f},
                      StoredCase{"WheelAndAQuarter", 1, 0.25f, ControlScheme::SteeringWheel, 0.25f},
                      StoredCase{"TiltAndSilence", 2, 0, ControlScheme::Tilt, 0},
                      StoredCase{"AnUnknownSchemeNumber", 7, -1, ControlScheme::TouchButtons, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

// Every panel state a player can open, laid out as the window draws it: a line of text never runs
// under a button it does not belong to (that a click can reach), and a button's icon never covers
// its own label.
struct PanelState {
  const char* name;
  const char* scene;
  // Pressed in order with a frame after each, so a later path may lie in a panel that an earlier
  // press opened.
  std::vector<const char*> presses;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PanelState. Without it a failure would print the struct as raw bytes.
void PrintTo(const PanelState& s, std::ostream* os) { *os << s.name; }

class PanelLayout : public GameScenes, public ::testing::WithParamInterface<PanelState> {};

// The rects must share more than one unit on both axes. With a from 0 to 100, a b starting at 99
// is apart and one starting at 98 overlaps.
bool overlap(const Rect& a, const Rect& b) {
  const float slack = 1;  // rects that only touch are apart
  return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}

// An object counts as inside itself, so a button that carries its own text is not foreign to it.
bool inside(const Object& o, const Object& ancestor) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

TEST_P(PanelLayout, NoTextRunsUnderAButtonOrAnIcon) {
  services.settings->setInt("SchemeHelpSeen", 1);  // the card is opened by its button below
  ASSERT_TRUE(world->openScene(GetParam().scene));
  frames(1);
  for (const char* path : GetParam().presses) {
    Button* b = at(path).get<Button>();
    ASSERT_NE(b, nullptr) << path;
    // Called directly, with the result ignored, because the press helper would fail on a locked
    // tile.
    b->press();  // a locked tile answers with its hint
    frames(1);
  }
  UiScreen screen;
  // Positions come from this layout pass, so it has to run after the last press; the boxes
  // compared below are those of a 1280 by 720 window.
  screen.layout(*world, 1280, 720);
  for (const UiScreen::Box& t : screen.boxes()) {
    const Object& label = *world->objectById(t.id);
    const Text* text = label.get<Text>();
    if (!text || text->text().empty()) continue;
    for (const UiScreen::Box& o : screen.boxes()) {
      const Object& other = *world->objectById(o.id);
      std::string why;  // a button under a panel's backdrop is out of play
      // A button is foreign when the label is not within it. The reachability check leaves out
      // buttons covered by an open panel, whose place on screen may well coincide with the panel's
      // text.
      bool foreignButton = other.get<Button>() && !inside(label, other) && screen.reachable(*world, other, why);
      // An icon is an image without text that shares a button as parent with the label. Images
      // elsewhere, such as a panel's background, may lie under text.
      bool iconBeside = other.get<Image>() && !other.get<Text>() && other.parent() == label.parent() &&
                        label.parent() && label.parent()->get<Button>();
      if (&other != &label && (foreignButton || iconBeside))
        EXPECT_FALSE(overlap(t.rect, o.rect)) << label.path() << " runs under " << other.path();
    }
  }
}

// Level12 is locked here because no finished level is stored, so its hint is part of the layout
// that gets checked.
INSTANTIATE_TEST_SUITE_P(
    Menus, PanelLayout,
    ::testing::Values(
        PanelState{"Menu", scenes::kMainMenu, {}},
        PanelState{"Settings", scenes::kMainMenu, {"Canvas/Main/Buttons/Settings"}},
        PanelState{"SchemeHelp", scenes::kMainMenu, {"Canvas/Main/Buttons/Settings", "Canvas/SettingP/HelpButton"}},
        PanelState{"Profile", scenes::kMainMenu, {"Canvas/Main/Buttons/Profile"}},
        PanelState{"About", scenes::kMainMenu, {"Canvas/Main/Buttons/About"}},
        PanelState{"Exit", scenes::kMainMenu, {"Canvas/Main/Buttons/Exit"}},
        PanelState{"LevelSelection", scenes::kLevelSelection, {"Canvas/levelpanel/Level12"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovel
