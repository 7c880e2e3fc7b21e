// The level controller: set-up by level number, the buttons, and the scene flow they drive.
#include <gtest/gtest.h>

#include <optional>

#include "driving/FreeMode.h"
#include "driving/GameplayFixture.h"
#include "platform/Sound.h"

namespace kovel::test {
namespace {

// Exercises the level controller through set-up and its button methods, checking visible objects,
// stored settings and the recorded trace. A test opens a level, usually clears the trace so that
// set-up lines don't count, then calls a button. A requested scene change takes effect only on the
// next step, so the trace is read before it and the scene name after it. Timed checks count from
// set-up or from the latest mark.
struct SetupCase {
  int level;
  std::vector<std::string> shown;   // right after set-up
  std::vector<std::string> hidden;  // right after set-up
  bool freeModeEnabled;
};

class LevelSetup : public GameplayTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(LevelSetup, ShowsTheLevelPlacesTheCarAndStartsWhatTheLevelNeeds) {
  const SetupCase& c = GetParam();
  open(c.level);
  const std::string n = std::to_string(c.level);

  // The common steps, in their order, before anything of the level.
  ASSERT_GE(tw->trace.size(), 7u);
  EXPECT_EQ(tw->trace[0], "ad hide-top-left");
  EXPECT_EQ(tw->trace[1], "listener 1");
  EXPECT_EQ(tw->trace[2], "timescale 1");
  EXPECT_EQ(tw->trace[3], "stop Music");
  EXPECT_EQ(tw->trace[4], "show Levels/" + n);
  // Entry 5 is left open; this is the last common step, which is why at least seven entries are
  // required.
  EXPECT_EQ(tw->trace[6], "disable Car FreeMode");

  // Compared exactly, not within a tolerance: the car must take over the pose of the start marker
  // with the level's number.
  EXPECT_EQ(at("Car").position(), at("Start_pos/" + n).position());
  EXPECT_EQ(at("Car").rotation(), at("Start_pos/" + n).rotation());
  // These are the numbers the cases use, so each case proves that the other cases' levels stay
  // hidden.
  for (int other : {0, 9, 12, 19, 20})
    if (other != c.level) {
      EXPECT_FALSE(shown("Levels/" + std::to_string(other)));
    }
  for (auto& p : c.shown) EXPECT_TRUE(shown(p)) << p;
  for (auto& p : c.hidden) EXPECT_FALSE(shown(p)) << p;
  EXPECT_EQ(at("Car").get<FreeMode>()->enabled(), c.freeModeEnabled);
  // Every level waits for START ENGINE: the car held, its controls away.
  EXPECT_FALSE(carController().driven());
  EXPECT_FALSE(shown("UI/ControllerButtons"));
}

// The hidden lists of the second series name lower-numbered children, such as AnimCars/2 for level
// 12. They catch a set-up that would bring up a first-series level's objects as well.
INSTANTIATE_TEST_SUITE_P(
    ByLevelNumber, LevelSetup,
    ::testing::Values(
        // Story level 1: the intro's first step runs within set-up.
        SetupCase{0, {"AnimCars/0", "UI/Healthbar"}, {"Car", "DriveCam", "UI/EngineButton", "UI/Healthbar2"}, false},
        // Story level 10: no animated car; its panel comes a frame later.
        SetupCase{9, {"Car", "DriveCam", "UI/Healthbar"}, {"Instructionpanels/9", "LvlImg/9", "UI/EngineButton"}, false},
        // Second series: no intro; its own badge, card and caption, the engine button, no health bar.
        SetupCase{12, {"Car", "DriveCam", "LvlImg/12", "Instructionpanels/12", "Captions/12", "UI/EngineButton"},
                  {"UI/Healthbar", "AnimCars/2", "Instructionpanels/2", "LvlImg/2", "Captions/2"}, false},
        SetupCase{19, {"Car", "LvlImg/19", "Instructionpanels/19", "Captions/19", "UI/EngineButton"},
                  {"UI/Healthbar", "AnimCars/8", "LvlImg/9"}, false},
        // Free drive: the free-drive script is switched off, then on again.
        SetupCase{20, {"Car", "UI/Healthbar2", "UI/EngineButton"}, {"UI/Healthbar"}, true}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(GameplayTest, FreeDriveSwitchesTheFreeDriveScriptOffThenOn) {
  open(20);
  // The final enabled state can't show that the script was ever off, so the two trace lines are
  // compared by position.
  auto off = std::find(tw->trace.begin(), tw->trace.end(), "disable Car FreeMode");
  auto on = std::find(tw->trace.begin(), tw->trace.end(), "enable Car FreeMode");
  ASSERT_NE(off, tw->trace.end());
  EXPECT_GT(on, off);
}

TEST_F(GameplayTest, StoryLevelTenShowsItsPanelOnTheFrameAfterSetUp) {
  open(9);
  EXPECT_FALSE(shown("Instructionpanels/9"));
  step();
  EXPECT_TRUE(shown("Instructionpanels/9"));
  EXPECT_TRUE(shown("LvlImg/9"));
  EXPECT_TRUE(shown("Captions/9")) << "with no animated part, the caption stands with the card";
  // The trace still reaches back to set-up, so this proves that the car was never hidden, not just
  // that it is visible now.
  EXPECT_EQ(count("hide Car"), 0);
}

// No level stands at these numbers (past the third series, or below the first).
TEST_F(GameplayTest, LevelNumberOutsideTheLevelsGoesBackToLevelSelection) {
  for (int level : {99, -1}) {
    SCOPED_TRACE(level);
    clearTrace();
    open(level);
    EXPECT_EQ(countStartingWith("error "), 1);
    EXPECT_EQ(count("error gameplay1: there is no level " + std::to_string(level) +
                    " (levels run from 0 to 20, then the third series'); back to level selection"),
              1);
    EXPECT_EQ(count("load Kovel level selection 1"), 1);
    EXPECT_EQ(countStartingWith("show "), 0);
    EXPECT_EQ(world().timeScale(), 1);  // level selection's own waits must run
    step();
    EXPECT_EQ(sceneName(), scenes::kLevelSelection);
  }
}

// A level the game has, in a scene of its own: the wrong scene says so and goes back.
TEST_F(GameplayTest, ALevelOfAnotherSceneGoesBackToLevelSelection) {
  open(kCrossingsLevel);
  EXPECT_EQ(count("error gameplay1: level 23 is not in this scene; back to level selection"), 1);
  EXPECT_EQ(countStartingWith("show "), 0);
  step();
  EXPECT_EQ(sceneName(), scenes::kLevelSelection);
}

// The scene is the one reached after a single step; the ads are the trace's ad lines without their
// prefix, in call order.
struct NextCase {
  int from;
  int levelAfter;
  std::string scene;
  std::vector<std::string> ads;
};

// As ctest lists the case: the levels and the scene, not the struct's bytes.
void PrintTo(const NextCase& c, std::ostream* out) { *out << "level " << c.from << " to " << c.levelAfter << " in " << c.scene; }

class NextButton : public GameplayTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButton, AddsOneAndLandsWhereTheNewNumberLeads) {
  const NextCase& c = GetParam();
  open(c.from);
  clearTrace();
  game().Next();
  EXPECT_EQ(LevelNO, c.levelAfter);
  std::vector<std::string> ads;
  // Keeps lines that begin with the prefix and cuts its three characters: "ad hide-top-left"
  // becomes "hide-top-left".
  for (auto& l : tw->trace)
    if (l.rfind("ad ", 0) == 0) ads.push_back(l.substr(3));
  // Compared before the step, because the next scene's set-up hides the top-left banner again and
  // would add to the trace.
  EXPECT_EQ(ads, c.ads);
  step();
  EXPECT_EQ(sceneName(), c.scene);
  // The new number 21 also lands in the gameplay scene but has no level object to look up.
  if (c.scene == scenes::kGameplay && c.levelAfter <= 20) {
    EXPECT_TRUE(shown("Levels/" + std::to_string(c.levelAfter)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    FromLevel, NextButton,
    ::testing::Values(
        NextCase{3, 4, scenes::kGameplay, {"hide-top-left", "hide-bottom-left"}},
        NextCase{9, 10, scenes::kLevelSelection,
                 {"hide-top-left", "hide-top-right", "hide-bottom-left", "hide-top-left", "hide-bottom-left"}},
        NextCase{19, 20, scenes::kMainMenu,
                 {"hide-top-left", "hide-top-right", "hide-bottom-left", "hide-top-left", "hide-bottom-left"}},
        // Free drive: 21, the third series' first, is not in the driving scene; its set-up sends
        // the player to level selection.
        NextCase{20, 21, scenes::kGameplay, {"hide-top-left", "hide-bottom-left"}},
        // The third series: each on to the next in its own scene, in level order (signalling, the
        // village, the crossings, passing, parking, the emergency stop); the emergency stop, the
        // last of the series so far, back to level selection.
        NextCase{kSignallingLevel, kVillageLevel, scenes::kVillage, {"hide-top-left", "hide-bottom-left"}},
        NextCase{kVillageLevel, kCrossingsLevel, scenes::kCrossings, {"hide-top-left", "hide-bottom-left"}},
        NextCase{kCrossingsLevel, kPassingLevel, scenes::kPassing, {"hide-top-left", "hide-bottom-left"}},
        NextCase{kPassingLevel, kParkingLevel, scenes::kParking, {"hide-top-left", "hide-bottom-left"}},
        NextCase{kParkingLevel, kEmergencyStopLevel, scenes::kEmergencyStop, {"hide-top-left", "hide-bottom-left"}},
        NextCase{kEmergencyStopLevel, kEmergencyStopLevel, scenes::kLevelSelection,
                 {"hide-top-left", "hide-bottom-left"}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.from); });

// Takes two steps: the first loads gameplay for 21, whose set-up asks for level selection, and the
// second carries that out. The number stays at 21.
TEST_F(GameplayTest, NextInFreeDriveEndsInLevelSelection) {
  open(20);
  game().Next();
  step();  // the gameplay scene again, set up for 21
  step();
  EXPECT_EQ(sceneName(), scenes::kLevelSelection);
  EXPECT_EQ(LevelNO, 21);
}

TEST_F(GameplayTest, PauseFreezesTheIntroAndResumeLetsItGoOn) {
  open(2);  // story level 3: the yield prompt 3.5 s after set-up
  until(2.0);
  clearTrace();
  game().pause();
  EXPECT_EQ(tw->trace, (std::vector<std::string>{"timescale 0", "listener 0", "ad show-bottom-left",
                                                 "ad show-top-left", "ad interstitial", "log pause"}));
  // Far longer than the 1.5 s the prompt still has to wait, so it would appear here if the wait
  // ran on.
  run(10.0);
  EXPECT_FALSE(shown("UI/YieldSignPng"));
  game().Resume();
  EXPECT_EQ(world().timeScale(), 1);
  EXPECT_EQ(world().listenerVolume(), 1);
  // Restarts the count at the resume: 2.0 of the 3.5 s had passed before the pause, leaving 1.5.
  mark();
  until(1.5, -1);
  EXPECT_FALSE(shown("UI/YieldSignPng"));
  until(1.5);
  EXPECT_TRUE(shown("UI/YieldSignPng"));
  EXPECT_EQ(count("play Sounds/Slowdown"), 1);
}

TEST_F(GameplayTest, ResumeWithoutPauseOnlyHidesTheBanners) {
  open(12);
  clearTrace();
  game().Resume();
  // The whole trace is compared, so nothing else may happen. The time scale and listener are
  // written again although set-up had already put both at 1.
  EXPECT_EQ(tw->trace, (std::vector<std::string>{"ad hide-top-left", "ad hide-bottom-left", "timescale 1",
                                                 "listener 1"}));
}

TEST_F(GameplayTest, RestartDuringAnIntroPlaysItAgainFromItsFirstStep) {
  open(2);
  until(2.0);
  game().pause();
  game().Restart();
  EXPECT_EQ(count("load Kovel gamePlay 1"), 1);
  step();  // the new scene: set-up runs again, running and audible
  mark();
  EXPECT_EQ(world().timeScale(), 1);
  EXPECT_EQ(world().listenerVolume(), 1);
  EXPECT_FALSE(shown("Car"));
  EXPECT_TRUE(shown("AnimCars/2"));
  // The old run is gone: the prompt waits its full 3.5 s from the new set-up.
  until(3.5, -1);
  EXPECT_FALSE(shown("UI/YieldSignPng"));
  until(3.5);
  EXPECT_TRUE(shown("UI/YieldSignPng"));
}

TEST_F(GameplayTest, HomeWhilePausedPlaysTheMusicAndLeavesTheTimeScale) {
  open(12);
  game().pause();
  clearTrace();
  game().Home();
  EXPECT_EQ(tw->trace, (std::vector<std::string>{"listener 1", "play Music", "load Kovel mainmenu 1",
                                                 "ad hide-top-left", "ad hide-top-right", "ad hide-bottom-left"}));
  // The scene change below still goes through, as it does not depend on game time.
  EXPECT_EQ(world().timeScale(), 0);
  step();
  EXPECT_EQ(sceneName(), scenes::kMainMenu);
}

TEST_F(GameplayTest, WithoutMenuMusicSetUpAndHomeGoOn) {
  json scene = gameplayScene();
  auto& objs = scene["objects"];
  // Removes the object before the scene opens. Set-up normally stops this music and Home plays it,
  // so both have to cope without it.
  objs.erase(std::remove_if(objs.begin(), objs.end(), [](const json& o) { return o["name"] == "Music"; }), objs.end());
  open(12, scene);
  EXPECT_TRUE(shown("Levels/12"));
  game().Home();
  step();
  EXPECT_EQ(sceneName(), scenes::kMainMenu);
  EXPECT_EQ(countStartingWith("error "), 0);
}

TEST_F(GameplayTest, ControlSchemeButtonsStoreTheGamesCodeAndSetTheScheme) {
  struct Case {
    void (LevelController::*button)();
    int code;
    ControlScheme scheme;
  };
  open(12);
  for (const Case& c : {Case{&LevelController::Steering, 1, ControlScheme::SteeringWheel},
                        Case{&LevelController::tilt, 2, ControlScheme::Tilt},
                        Case{&LevelController::Touch, 0, ControlScheme::TouchButtons}}) {
    (game().*c.button)();
    EXPECT_EQ(world().settings().getInt("MobileControl", -1), c.code);
    EXPECT_EQ(world().controlScheme(), c.scheme);
  }
}

TEST_F(GameplayTest, EngineStartShowsTheSecondPanelForFiveSecondsAndGivesTheCarToTheDriver) {
  open(12);
  game().EngineStart();
  // No time passes between the press and this mark, so the 5 s below count from the press.
  mark();
  EXPECT_FALSE(shown("EnginePanel/0"));
  EXPECT_FALSE(shown("Captions/12")) << "the caption goes with the card";
  EXPECT_TRUE(shown("EnginePanel/1"));
  EXPECT_TRUE(carController().driven());
  EXPECT_TRUE(shown("UI/ControllerButtons"));
  until(5.0, -1);
  EXPECT_TRUE(shown("EnginePanel/1"));
  until(5.0);
  EXPECT_FALSE(shown("EnginePanel/1"));
}

TEST_F(GameplayTest, EngineStartAfterAFailureGivesNothingBack) {
  open(12);
  enter("Enemy");  // a crash while the car waits
  // The contact has to be processed first, so that the car has already failed when the engine is
  // started.
  step();
  game().EngineStart();
  EXPECT_TRUE(carController().failed());
  EXPECT_FALSE(carController().driven());
  EXPECT_FALSE(shown("UI/ControllerButtons"));
}

// The player's stored choices come back with the scene; a code the game never writes, or
// nothing stored, leaves what is in force.
struct StoredCase {
  const char* name;
  // Empty means nothing is stored, which must stay distinct from a stored 0, the touch buttons'
  // code.
  std::optional<int> mobileControl;
  std::optional<float> menuMusic;
  ControlScheme before, after;
  float musicVolume;
  // Lets GoogleTest print the case's name in failure messages instead of its raw bytes.
  friend std::ostream& operator<<(std::ostream& o, const StoredCase& c) { return o << c.name; }
};

class StoredChoices : public GameplayTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredChoices, AreRestoredAtSetUp) {
  const StoredCase& c = GetParam();
  // Creates the world ahead of the scene, so that the settings are in place when set-up reads
  // them.
  tw->make();
  world().setControlScheme(c.before);
  if (c.mobileControl) world().settings().setInt("MobileControl", *c.mobileControl);
  if (c.menuMusic) world().settings().setFloat("MenuMusic", *c.menuMusic);
  open(12);
  EXPECT_EQ(world().controlScheme(), c.after);
  EXPECT_FLOAT_EQ(at("Music").get<Sound>()->volume(), c.musicVolume);
  EXPECT_EQ(countStartingWith("error "), 0);
}

// Where a known code is stored, the scheme before differs from the one expected, so a pass proves
// a change. With nothing stored, or the code 7, both are the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredChoices,
    ::testing::Values(StoredCase{"Nothing", {}, {}, ControlScheme::Tilt, ControlScheme::Tilt, 1},
                      StoredCase{"Touch", 0, {}, ControlScheme::Tilt, ControlScheme::TouchButtons, 1},
                      StoredCase{"Wheel", 1, {}, ControlScheme::TouchButtons, ControlScheme::SteeringWheel, 1},
                      StoredCase{"Tilt", 2, {}, ControlScheme::TouchButtons, ControlScheme::Tilt, 1},
                      StoredCase{"UnknownCode", 7, {}, ControlScheme::SteeringWheel, ControlScheme::SteeringWheel, 1},
                      StoredCase{"MusicVolume", {}, 0.25f, ControlScheme::TouchButtons, ControlScheme::TouchButtons,
                                 0.25f}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kovel::test
