// Level selection: the unlock pass, the way to the driving scene with the level number, the way
// back to the main menu, and the link button.
#include <gtest/gtest.h>

#include "FrontendWorld.h"
#include "frontend/LevelSelectScreen.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

using nlohmann::json;

// Checks the level selection script on small scenes built as JSON. Settings stored before a scene
// opens decide which buttons unlock in its first frame; a press then sets the shared LevelNO,
// shows the loading panel and loads another scene after a delay in game time. Tests call the
// handlers directly or by the names scenes use, step the world, and read the outcome from the
// trace of event lines, the advert requests and the objects. take() empties that trace, so it is
// called before the part a test wants to judge.
constexpr int kButtons = 5;

// Level buttons L0..L4: the first pressable from the start with no lock shown, the rest locked.
json selectionScene(int buttons = kButtons) {
  json list = json::array(), objects = json::array();
  for (int i = 0; i < buttons; ++i) {
    std::string name = "L" + std::to_string(i);
    // Entry i of the list, the number in the key "levels" + i and the number the button passes are
    // all the same here, so expectations can be written as plain indexes.
    list.push_back("Levels/" + name);
    objects.push_back({{"name", name},
                       {"button",
                        {{"pressable", i == 0},
                         {"onPress", {{"target", "Select"}, {"call", "levelselection1.selectLevel"}, {"arg", i}}}}},
                       {"children", {{{"name", "Lock"}, {"shown", i != 0}}}}});
  }
  return {{"objects",
           {{{"name", "Select"},
             {"scripts", {{{"type", "levelselection1"}, {"fields", {{"LevelButton", list}, {"Loading", "Loading"}}}}}}},
            {{"name", "Levels"}, {"children", objects}},
            {{"name", "Loading"}, {"shown", false}}}}};
}

// Entry 0 is in every expected list because the scene itself leaves it open.
struct UnlockCase {
  const char* name;
  std::vector<std::pair<int, int>> stored;  // level, value under "levels" + level
  std::vector<int> pressable;               // entries pressable after the pass (locks hidden)
};

class UnlockPass : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockPass, UnlocksExactlyTheEntriesWhoseKeyHoldsOne) {
  test::FrontendWorld w;
  // Stored before the scene opens, so the pass in the first frame finds the keys.
  for (auto [level, value] : GetParam().stored) w.settings().setInt("levels" + std::to_string(level), value);
  ASSERT_TRUE(w.open("Kovel level selection 1", selectionScene()));
  w.frames(1);
  std::vector<int> pressable, unlocked;
  for (int i = 0; i < kButtons; ++i) {
    Object& b = w.at("Levels/L" + std::to_string(i));
    if (b.get<Button>()->pressable()) pressable.push_back(i);
    // Child 0 is the lock. Buttons and locks are gathered apart and held to the same list, so a
    // change to one without the other fails.
    if (!b.child(0).shownSelf()) unlocked.push_back(i);
  }
  EXPECT_EQ(pressable, GetParam().pressable);
  EXPECT_EQ(unlocked, GetParam().pressable);
  EXPECT_TRUE(w.errors().empty());
}

// Only the value 1 unlocks: 2 and 0 leave entry 3 shut. A stored 0 does not shut entry 0 again,
// and with entries 0 to 4 the keys 5 and 20 match nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, UnlockPass,
    ::testing::Values(UnlockCase{"NoKeys", {}, {0}}, UnlockCase{"Levels3One", {{3, 1}}, {0, 3}},
                      UnlockCase{"Levels3Two", {{3, 2}}, {0}}, UnlockCase{"Levels3Zero", {{3, 0}}, {0}},
                      UnlockCase{"FirstStaysWhenStoredZero", {{0, 0}, {1, 1}, {4, 1}}, {0, 1, 4}},
                      UnlockCase{"KeysPastTheListDoNothing", {{5, 1}, {20, 1}}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnlockPassEmpty, AnEmptyListDoesNothing) {
  test::FrontendWorld w;
  w.settings().setInt("levels0", 1);
  ASSERT_TRUE(w.open("Kovel level selection 1", selectionScene(0)));
  // Drops the lines from storing and opening, so the next take() holds the first frame's alone.
  w.take();
  w.frames(1);
  EXPECT_TRUE(w.take().empty());
}

struct Selection : ::testing::Test {
  test::FrontendWorld w;
  LevelSelectScreen* select = nullptr;
  void SetUp() override {
    LevelNO = 0;
    // Both destinations are registered up front, so the loads the tests wait for have a scene to
    // open.
    w.add("Kovel gamePlay 1", {{"objects", {{{"name", "Road"}}}}});
    w.add("Kovel mainmenu 1", {{"objects", {{{"name", "Menu"}}}}});
    ASSERT_TRUE(w.open("Kovel level selection 1", selectionScene()));
    w.frames(1);
    select = &w.script<LevelSelectScreen>("Select");
    w.take();
  }
  void TearDown() override { LevelNO = 0; }
  // Game time in seconds, which moves only as the test steps the world, so delays can be checked
  // closely.
  double now() { return ticksToSeconds(w.world().gameTime()); }
};

struct ChoiceCase {
  const char* op;
  int number;
};

class LevelChoice : public Selection, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LevelChoice, StoresTheNumberShowsLoadingAndAnAdvertAndDrivesThreeSecondsLater) {
  const ChoiceCase& c = GetParam();
  OpArg arg;
  arg.i = c.number;
  // Looked up by name, the way a scene's onPress names its handler.
  select->type()->op(c.op)->call(*select, arg);
  EXPECT_EQ(LevelNO, c.number);
  EXPECT_EQ(select->LevelNO, c.number);  // one and the same value
  EXPECT_TRUE(w.at("Loading").shown());
  EXPECT_EQ(w.tw.services.ads.requests, std::vector<AdOp>{AdOp::Interstitial});
  double pressed = now();
  // Nothing at 2.95 seconds and the load one frame later: together they pin the delay from both
  // sides.
  w.seconds(2.95);
  EXPECT_FALSE(w.saw("load Kovel gamePlay 1"));
  w.frames(1);
  ASSERT_TRUE(w.saw("load Kovel gamePlay 1"));
  EXPECT_NEAR(w.gameTimeOf("load Kovel gamePlay 1") - pressed, 3.0, 0.051);
  // The load line is traced first; another frame runs before the new scene's objects are looked
  // for. The level number has to survive that change.
  w.frames(1);
  EXPECT_NE(w.world().find("Road"), nullptr);
  EXPECT_EQ(LevelNO, c.number);
}

// 57 and -3 belong to no button in the scene, yet arrive unchanged: the handlers neither clamp nor
// reject a number.
INSTANTIATE_TEST_SUITE_P(Buttons, LevelChoice,
                         ::testing::Values(ChoiceCase{"selectLevel", 2}, ChoiceCase{"selectLevel", 19},
                                           ChoiceCase{"FreeMode", 20}, ChoiceCase{"selectLevel", 57},
                                           ChoiceCase{"FreeMode", -3}));

// selectLevel shows the loading panel before it sets the level number, FreeMode after: with no
// panel wired the press stops at that step, and what it did before stands.
struct StopCase {
  const char* op;
  int levelAfter;  // LevelNO was 4, the button passes 7
};

class MissingLoadingPanel : public ::testing::TestWithParam<StopCase> {};

TEST_P(MissingLoadingPanel, StopsThePressAtThatStep) {
  test::FrontendWorld w;
  w.add("Kovel gamePlay 1", {{"objects", {{{"name", "Road"}}}}});
  json scene = selectionScene();
  // Object 0 is Select, so this removes the script's link to the panel while the panel itself
  // stays in the scene.
  scene["objects"][0]["scripts"][0]["fields"].erase("Loading");
  ASSERT_TRUE(w.open("Kovel level selection 1", scene));
  w.frames(1);
  auto& select = w.script<LevelSelectScreen>("Select");
  LevelNO = 4;
  OpArg arg;
  arg.i = 7;
  // guarded() turns the failed step into one recorded error, so the test can go on and look at
  // what the press left behind.
  w.world().guarded(select, [&] { select.type()->op(GetParam().op)->call(select, arg); });
  EXPECT_EQ(LevelNO, GetParam().levelAfter);
  EXPECT_EQ(w.errors().size(), 1u);
  // Longer than the three seconds of a normal press, so a delay that had started would show its
  // load by now.
  w.seconds(3.5);
  EXPECT_TRUE(w.tw.services.ads.requests.empty()) << "no Delay was started";
  EXPECT_FALSE(w.saw("load Kovel gamePlay 1"));
  // This suite has no TearDown of its own, so the global is put back by hand.
  LevelNO = 0;
}

INSTANTIATE_TEST_SUITE_P(Handlers, MissingLoadingPanel,
                         ::testing::Values(StopCase{"selectLevel", 4}, StopCase{"FreeMode", 7}));

TEST_F(Selection, AnUnlockedButtonPressedPassesItsNumber) {
  w.at("Levels/L0").get<Button>()->press();
  EXPECT_EQ(LevelNO, 0);
  // A locked button refuses the press and does not run its handler, which would have set LevelNO
  // to 3.
  EXPECT_FALSE(w.at("Levels/L3").get<Button>()->press()) << "still locked";
  EXPECT_EQ(LevelNO, 0);
}

TEST_F(Selection, BackShowsLoadingAtOnceTheAdvertAtOneSecondAndTheMenuAtThree) {
  LevelNO = 6;
  select->backbutton();
  EXPECT_TRUE(w.at("Loading").shown());
  EXPECT_TRUE(w.tw.services.ads.requests.empty());
  double pressed = now();
  w.seconds(1.0);
  ASSERT_TRUE(w.saw("ad interstitial"));
  EXPECT_NEAR(w.gameTimeOf("ad interstitial") - pressed, 1.0, 1e-6);
  // 1.0 and 1.95 make 2.95 seconds since the press, so the menu's load has to fall in the very
  // next frame.
  w.seconds(1.95);
  EXPECT_FALSE(w.saw("load Kovel mainmenu 1"));
  w.frames(1);
  ASSERT_TRUE(w.saw("load Kovel mainmenu 1"));
  EXPECT_NEAR(w.gameTimeOf("load Kovel mainmenu 1") - pressed, 3.0, 1e-6);
  EXPECT_EQ(w.tw.services.ads.requests, std::vector<AdOp>{AdOp::Interstitial});
  EXPECT_EQ(LevelNO, 6) << "back leaves the level number alone";
}

TEST_F(Selection, AddsOpensOnlyHttpAndHttpsAddresses) {
  for (const char* url : {"https://kovel-games.example/truck", "http://kovel-games.example/a?b=c"}) select->Adds(url);
  // All five are refused, and each leaves one error. The fourth has an accepted scheme but
  // contains a space; the last has no scheme at all.
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://x.example/", "https://a.example/ b", ""})
    select->Adds(url);
  EXPECT_EQ(w.tw.services.device.links,
            (std::vector<std::string>{"https://kovel-games.example/truck", "http://kovel-games.example/a?b=c"}));
  EXPECT_EQ(w.errors().size(), 5u);
}

}  // namespace
}  // namespace kovel
