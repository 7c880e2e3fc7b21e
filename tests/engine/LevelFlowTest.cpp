// The way into and out of a level in the real window, on the shipped scene and the real physics,
// through SDL events: the win kept when the completion panel is left at once, the pause and the
// skip of an intro and its card, a failure giving one card and a panel that says why, and the grade of the
// completion panel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FreeDriveRun.h"
#include "RealGame.h"
#include "driving/LevelRun.h"
#include "driving/CarRules.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"
#include "runner/Session.h"

namespace kovel {
namespace {

using test::RealGame;

// The careful driver from START ENGINE to the completion panel, at two physics steps a frame;
// before it, `straightOn` frames of steady throttle, wherever they lead.
bool driveToTheCompletionPanel(RealGame& g, int straightOn = 0) {
  const std::string engine = g.engineButton(30, 0.1);
  if (engine.empty()) return false;
  g.click(engine);
  g.game->setScriptedDrive(DriveInput{0.6f, 0, 0, false});
  g.frames(straightOn, 1.0 / 30);
  g.game->setScriptedDrive(std::nullopt);
  g.game->setAutopilot(true);
  for (int i = 0; i < 120 * 30 && !g.find("EndScreen/Completepanel").shown(); ++i) g.frames(1, 1.0 / 30);
  g.game->setAutopilot(false);
  return g.find("EndScreen/Completepanel").shown();
}

// Next (focused) or Home pressed as soon as the completion panel comes, before its stars: the
// next tile is unlocked all the same. Level 2 ends in a parking bay, level 11 at a finish line.
TEST(LevelFlow, LeavingTheCompletionPanelAtOnceKeepsTheUnlock) {
  RealGame g;
  if (!g.open()) GTEST_SKIP() << g.skipReason;
  struct Case {
    int level;
    SDL_Keycode key;  // Enter presses the focused Next; Home is clicked
  };
  for (const Case c : {Case{2, SDLK_RETURN}, Case{11, 0}}) {
    SCOPED_TRACE(c.level);
    g.reopen(scenes::kGameplay, c.level);
    ASSERT_TRUE(driveToTheCompletionPanel(g)) << "no completion panel";
    ASSERT_FALSE(g.find("EndScreen/Completepanel/Stars/Star1").shown()) << "the stars came before the test left";
    EXPECT_EQ(g.find("EndScreen/Completepanel/Grade").get<Text>()->text(), "Grade: Excellent") << "the careful driver's run";
    const std::size_t from = g.trace.size();
    if (c.key) {
      g.key(c.key);
      EXPECT_TRUE(g.traced(from, " press EndScreen/Completepanel/Next"));
    } else {
      g.click("EndScreen/Completepanel/Home");
      EXPECT_TRUE(g.traced(from, " press EndScreen/Completepanel/Home"));
    }
    g.frames(3);
    const std::string key = "levels" + std::to_string(c.level);
    EXPECT_EQ(g.game->world().settings().getInt(key), 1) << key << " was not stored";
  }
}

// Lesson 3's intro paused by Escape where it stands and resumed by it, then skipped to its card
// by Enter on the focused SKIP; the card paused by the pad's Start; Restart from a paused intro
// plays it again from its start, Home from a paused card leads to the menu. Resuming an intro
// or a card brings no drive controls.
TEST(LevelFlow, AnIntroAndItsCardPauseAndTheIntroSkipsToTheCard) {
  RealGame g;
  if (!g.open()) GTEST_SKIP() << g.skipReason;
  test::TestPad pad;
  World& w = g.game->world();
  const std::string card = "Panels/EngineLayer/Instruction3", skip = "Panels/EngineLayer/Skip";
  const std::string panel = "PauseScreen/PausePanel", caption = "Captions/Caption2";
  g.reopen(scenes::kGameplay, 2);
  g.run(1.0);
  ASSERT_TRUE(g.find(skip).shown());
  ASSERT_TRUE(g.find(caption).shown()) << "the intro runs";

  g.key(SDLK_ESCAPE);
  g.frames(1);
  ASSERT_TRUE(g.find(panel).shown()) << "Escape pauses the intro";
  EXPECT_EQ(w.timeScale(), 0);
  EXPECT_EQ(w.listenerVolume(), 0);
  g.run(12);  // longer than the whole intro
  EXPECT_FALSE(g.find(card).shown()) << "the paused intro stands where it was";
  EXPECT_TRUE(g.find(caption).shown());
  g.key(SDLK_ESCAPE);
  g.frames(1);
  EXPECT_FALSE(g.find(panel).shown()) << "Escape resumes";
  EXPECT_EQ(w.timeScale(), 1);
  EXPECT_FALSE(g.find("DriveCanvas").shown()) << "no drive controls come with the resumed intro";

  std::size_t from = g.trace.size();
  g.key(SDLK_RETURN);
  g.frames(1);
  EXPECT_TRUE(g.traced(from, " press " + skip)) << "SKIP has the focus";
  EXPECT_TRUE(g.find(card).shown()) << "SKIP brings the card";
  EXPECT_FALSE(g.find(skip).shown());
  EXPECT_FALSE(g.find(caption).shown());
  EXPECT_TRUE(g.find("PlayerCar").shown());
  EXPECT_TRUE(g.find("DriveCam").shown());
  EXPECT_FALSE(g.find("Prompts/YieldSignPng").shown());
  g.run(10);
  EXPECT_TRUE(g.find(card).shown()) << "the skipped intro does not come back";

  EXPECT_TRUE(pad) << "no virtual gamepad: " << SDL_GetError();
  if (pad) {
    g.frames(2);
    g.padButton(SDL_CONTROLLER_BUTTON_START);
    g.frames(1);
    EXPECT_TRUE(g.find(panel).shown()) << "the pad's Start pauses the card";
    g.padButton(SDL_CONTROLLER_BUTTON_START);
    g.frames(1);
    EXPECT_FALSE(g.find(panel).shown()) << "and resumes it";
  }
  // The card's own pause button, then Home.
  g.click("Panels/EngineLayer/Pause");
  ASSERT_TRUE(g.find(panel).shown());
  from = g.trace.size();
  g.click(panel + "/Home");
  EXPECT_TRUE(g.traced(from, " load Kovel mainmenu 1"));

  // Restart from a paused intro: the intro again from its start.
  g.reopen(scenes::kGameplay, 2);
  g.run(5.0);
  g.click("Panels/EngineLayer/Pause");
  ASSERT_TRUE(g.find(panel).shown());
  from = g.trace.size();
  g.click(panel + "/Restart");
  g.frames(2);
  EXPECT_TRUE(g.traced(from, " load Kovel gamePlay 1"));
  EXPECT_EQ(w.timeScale(), 1);
  EXPECT_TRUE(g.find(caption).shown());
  EXPECT_TRUE(g.find(skip).shown());
  EXPECT_FALSE(g.find(card).shown());
}

// The grade under the stars: the careful driver's run is excellent (above); one that leaves
// lesson 2's first stop zone without stopping is not.
TEST(LevelFlow, TheCompletionPanelGradesARunWithFaultsBelowACleanOne) {
  RealGame g;
  if (!g.open()) GTEST_SKIP() << g.skipReason;
  g.reopen(scenes::kGameplay, 1);
  ASSERT_TRUE(driveToTheCompletionPanel(g, 255)) << "no completion panel";
  EXPECT_EQ(g.find("EndScreen/Completepanel/Grade").get<Text>()->text(), "Grade: Needs practice");
}

// The frame number of a trace line ("REAL GAME FRAME EVENT ...").
long frameOf(const std::string& line) {
  std::size_t a = line.find(' '), b = line.find(' ', a + 1);
  return std::stol(line.substr(b + 1));
}

// Health at 20, the car driven into lesson 1's row of cones on the window's physics: the first
// cone fails the level; the failed car rolls on into the next ones, which cost health but fail
// nothing more. One "gamefail", one panel, one card asked for; the drive controls go in the
// frame the panel comes; the panel says why.
TEST(LevelFlow, AFailureShowsOneCardAndThePanelSayingWhyWithTheControlsGoingAsItComes) {
  RealGame g;
  if (!g.open()) GTEST_SKIP() << g.skipReason;
  g.reopen(scenes::kGameplay, 10);
  const std::string engine = g.engineButton(30, 0.1);
  ASSERT_FALSE(engine.empty()) << "no START ENGINE";
  g.click(engine);
  ASSERT_NE(CarRules::manager, nullptr);
  CarRules::manager->TakeDamage(80);
  g.game->ads().played(HouseAds::kCardGap);  // long enough in play for a card to be due
  const std::size_t from = g.trace.size();
  // Into a row of cones: the failed car rolls on into the next, and each failing hit starts the
  // failure again, as the level's rules have it. The player still meets one card.
  g.game->setScriptedDrive(DriveInput{0.6f, 0, 0.01f, false});
  int cards = 0;
  for (int i = 0; i < 14 * 60; ++i) {
    g.frames(1);
    if (g.game->ads().interstitialOpen()) {
      ++cards;
      g.key(SDLK_ESCAPE);
    }
  }
  g.game->setScriptedDrive(std::nullopt);
  EXPECT_LT(CarRules::manager->currentHealth, 0) << "the car did not roll on into a second cone";
  std::vector<std::string> panels, hides;
  for (std::size_t i = from; i < g.trace.size(); ++i) {
    const std::string& l = g.trace[i];
    if (l.ends_with(" show EndScreen/Failpanel")) panels.push_back(l);
    if (l.ends_with(" hide DriveCanvas")) hides.push_back(l);
  }
  EXPECT_EQ(cards, 1) << "one card for the player to close";
  ASSERT_FALSE(panels.empty());
  ASSERT_FALSE(hides.empty());
  EXPECT_EQ(frameOf(hides[0]), frameOf(panels[0])) << hides[0] << " / " << panels[0];
  EXPECT_EQ(g.find("EndScreen/Failpanel/Reason").get<Text>()->text(), "Your health ran out: too many hits.");
}

// Each way a level fails, said on the panel: headless, on the shipped scene and the physics.
TEST(LevelFlow, TheFailurePanelSaysWhatTheLevelFailedFor) {
  struct Case {
    int level;
    std::vector<std::string> lines;
    std::string said;
  };
  const Case cases[] = {
      {10, {"enter PlayerCar Levels/Level10/WrongWay"}, "You drove where entry is forbidden."},
      {10, {"collide PlayerCar Levels/Level10/Oncoming"}, "You crashed into a car coming the other way."},
      {10, {"call PlayerCar Player1.TakeDamage 100"}, "Your health ran out: too many hits."},
      {20,
       {"enter PlayerCar Levels/Level20/Traffic/Car0/Touch", "frames 1", "enter PlayerCar Levels/Level20/Traffic/Car1/Touch"},
       "Too many crashes with other cars."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    CarRules::atStopSign = CarRules::braked = CarRules::inHealthBox = false;
    PhysicsRun run;
    std::string error;
    ASSERT_TRUE(run.session.open(scenes::kGameplay, c.level));
    run.session.frames(2);
    for (const std::string& line : c.lines) ASSERT_TRUE(run.session.command(line, error)) << line << ": " << error;
    run.session.frames(4 * 60);
    Object* panel = run.session.world().find("EndScreen/Failpanel");
    ASSERT_TRUE(panel && panel->shown());
    EXPECT_EQ(panel->findChild("Reason")->get<Text>()->text(), c.said);
  }
}

}  // namespace
}  // namespace kovel
