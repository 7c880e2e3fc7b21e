// The fault log, the driving report and the replay on the real physics, driven headless as the
// runner drives them: a deliberate fault named in the report with its numbers and shown by the
// replay at its time, and a recorded run replayed from its inputs ending where it ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "FreeDriveRun.h"
#include "driving/FaultLog.h"
#include "driving/FaultRules.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "driving/CarRules.h"
#include "driving/ReplayView.h"
#include "driving/RunRecorder.h"
#include "engine/BulletPhysics.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"
#include "game/GameScripts.h"
#include "runner/Session.h"

namespace kovel {
namespace {

constexpr double kStep = PhysicsRun::kStep;

struct DrivenRun : PhysicsRun {
  std::vector<std::string> trace;

  explicit DrivenRun(int level) {
    // The car's rule flags are class-wide and outlive a scene: each run starts as a new game does.
    CarRules::atStopSign = CarRules::braked = CarRules::inHealthBox = false;
    session.world().setTrace([this](const std::string& line) { trace.push_back(line); });
    opened = session.open(scenes::kGameplay, level);
  }
  bool opened = false;

  bool shown(const std::string& path) { return find(path).shown(); }
  std::string text(const std::string& path) { return find(path).get<Text>()->text(); }
  void startEngine() {
    std::string button;
    ASSERT_TRUE(runUntil(30, [&] { return !(button = shownEngineButton(session.world())).empty(); }));
    command("press " + button);
  }
  const FaultLog& log() { return *find("PlayerCar").get<FaultLog>(); }
  RunRecorder& recorder() { return *find("PlayerCar").get<RunRecorder>(); }
};

// Story level 2: full throttle from the start through the first stop zone, then the careful
// driver takes over to the finish.
TEST(DrivingReport, AStopZoneLeftBeforeGoIsReportedWithItsNumbersAndReplayedAtItsTime) {
  DrivenRun run(1);
  ASSERT_TRUE(run.opened);
  run.startEngine();
  run.command("drive 0.6 0 0");
  run.command("run 8.5");
  run.command("autopilot on");
  ASSERT_TRUE(run.runUntil(90, [&] { return run.shown("EndScreen/Completepanel"); }));

  const auto& faults = run.log().faults();
  auto early = std::find_if(faults.begin(), faults.end(), [](const Fault& f) { return f.kind == "stop-early"; });
  ASSERT_NE(early, faults.end()) << "no stop-early fault";
  const int index = static_cast<int>(early - faults.begin());
  EXPECT_GT(early->number("speed"), 20) << "it drove through at speed";
  EXPECT_GT(early->clock, 5);
  EXPECT_LT(early->clock, 10);
  // The trace line carries the same numbers.
  char line[128];
  std::snprintf(line, sizeof line, " fault stop-early %.2f route=%.1f speed=%.1f", early->clock,
                static_cast<double>(early->route), static_cast<double>(early->number("speed")));
  EXPECT_NE(std::find_if(run.trace.begin(), run.trace.end(),
                         [&](const std::string& l) { return l.find(line) != std::string::npos; }),
            run.trace.end())
      << line;

  run.command("press EndScreen/Completepanel/Report");
  run.session.frames(1);
  ASSERT_TRUE(run.shown("ReportScreen/ReportCard"));
  const std::string row = "ReportScreen/ReportCard/";
  const std::string n = std::to_string(index);
  EXPECT_EQ(run.text(row + "Said" + n), "Left the stop zone at " + std::to_string(std::lround(early->number("speed"))) +
                                            " km/h before GO, at " + clockText(early->clock) + ".");
  EXPECT_NE(run.text(row + "Rule" + n).find("wait for GO"), std::string::npos) << run.text(row + "Rule" + n);
  EXPECT_NE(run.text(row + "Careful" + n).find("A careful driver"), std::string::npos);
  EXPECT_EQ(run.text(row + "Summary"), std::to_string(faults.size()) + " faults.");

  // The replay, jumped to the fault by its mark: the fault's words come up as the car, put where
  // the recording has it, reaches the place of the fault.
  run.command("press ReportScreen/ReportCard/Replay");
  run.session.frames(1);
  ASSERT_TRUE(run.shown("ReplayScreen/Bar"));
  EXPECT_FALSE(run.shown("EndScreen/Completepanel"));
  run.command("press ReplayScreen/Bar/Mark" + n);
  const ReplayView& view = *run.find("ReplayScreen").get<ReplayView>();
  ASSERT_TRUE(run.runUntil(ReplayView::kLeadIn + 1, [&] {
    return run.text("ReplayScreen/Bar/Caption").rfind("Left the stop zone", 0) == 0;
  }));
  EXPECT_NEAR(view.at(), view.faultAt(index), 1.5 * kStep);
  Vec3 car = run.find("PlayerCar").position();
  EXPECT_LT(glm::length(car - early->where), 0.5f) << "the car is shown " << glm::length(car - early->where)
                                                   << " m from where the fault was";
  // Twice the speed, then paused: the clock stands.
  run.command("press ReplayScreen/Bar/Faster");
  double before = view.at();
  run.session.frames(30);
  EXPECT_NEAR(view.at() - before, 2 * 30 * kStep, 1e-3);
  run.command("press ReplayScreen/Bar/Pause");
  before = view.at();
  run.session.frames(30);
  EXPECT_EQ(view.at(), before);

  run.command("press ReplayScreen/Bar/Close");
  run.session.frames(1);
  EXPECT_FALSE(run.shown("ReplayScreen/Bar"));
  EXPECT_TRUE(run.shown("ReportScreen/ReportCard"));
  EXPECT_TRUE(run.shown("EndScreen/Completepanel"));
  EXPECT_LT(glm::length(run.find("PlayerCar").position() - run.recorder().recording().samples.back().position), 1e-4f);
  for (auto& l : run.trace) EXPECT_EQ(l.find(" error "), std::string::npos) << l;
}

// Each kind of fault, made on purpose: the touches the rules react to by tag (given as the
// runner gives them), and what only the car's path shows, driven on the physics.
TEST(FaultLog, RecordsEachKindOfFaultWithATraceLine) {
  struct Case {
    const char* kind;
    int level;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"hazard", 0, {"enter PlayerCar Levels/Level0/Cones/Cone0"}},
      {"wrong-side", 0, {"enter PlayerCar Levels/Level0/WrongSide0"}},
      {"no-entry", 0, {"enter PlayerCar Levels/Level0/WrongWay"}},
      {"scrape", 0, {"collide PlayerCar Levels/Level0/Scenery/House2"}},
      {"give-way", 2, {"enter PlayerCar Levels/Level2/GiveWay"}},
      // Straight on where the road turns left.
      {"off-road", 0, {"drive 1 0 0", "run 11"}},
      // Into the left turn at speed with the wheel at full lock.
      {"bend-speed", 0, {"drive 1 0 0", "run 7.5", "drive 1 0 -1", "run 1.5"}},
      // On at speed as the first light comes on at red.
      {"red-light", 3, {"drive 0.8 0 0", "run 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    DrivenRun run(c.level);
    ASSERT_TRUE(run.opened);
    run.startEngine();
    run.session.frames(1);
    for (const char* line : c.lines) run.command(line);
    run.session.frames(2);
    const auto& faults = run.log().faults();
    std::string made;
    for (const Fault& f : faults) made += f.kind + " ";
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const Fault& f) { return f.kind == c.kind; }))
        << "faults recorded: " << made;
    EXPECT_TRUE(std::any_of(run.trace.begin(), run.trace.end(), [&](const std::string& l) {
      return l.find(std::string(" fault ") + c.kind + " ") != std::string::npos;
    }));
    EXPECT_NE(faultRule(c.kind), nullptr) << "the report has no row for it";
  }
}

// The knock of a hit, for each kind of thing hit while the car is driven, once for contacts close
// together, and none for what is not a hit or before the engine is started.
TEST(HitSound, KnocksForEachHitWhileDriving) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    int knocks;
  };
  const Case cases[] = {
      {"a cone", {"enter PlayerCar Levels/Level0/Cones/Cone0"}, 1},
      {"a house", {"collide PlayerCar Levels/Level0/Scenery/House2"}, 1},
      {"a car", {"collide PlayerCar Levels/Level0/Oncoming"}, 1},
      {"a house and a cone in one step", {"collide PlayerCar Levels/Level0/Scenery/House2",
                                          "enter PlayerCar Levels/Level0/Cones/Cone0"}, 1},
      {"the wrong side: no hit", {"enter PlayerCar Levels/Level0/WrongSide0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrivenRun run(0);
    ASSERT_TRUE(run.opened);
    run.command("collide PlayerCar Levels/Level0/Scenery/House2");  // the engine not yet started
    run.session.frames(2);
    run.startEngine();
    run.session.frames(1);
    const std::size_t mark = run.trace.size();
    for (const char* line : c.lines) run.command(line);
    run.session.frames(2);
    int knocks = 0;
    for (std::size_t i = 0; i < run.trace.size(); ++i)
      if (run.trace[i].find(" play Sounds/Hit") != std::string::npos) {
        EXPECT_GE(i, mark) << "a knock before the engine started";
        ++knocks;
      }
    EXPECT_EQ(knocks, c.knocks);
  }
}

// The note of a fault on the HUD is the report's sentence in the player's language.
TEST(FaultNote, SaysTheFaultInTheReportsWordsInThePlayersLanguage) {
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
  for (const char* language : {"en", "fr", "hi"}) {
    SCOPED_TRACE(language);
    DrivenRun run(0);
    ASSERT_TRUE(run.opened);
    run.command(std::string("set Language string ") + language);
    run.startEngine();
    run.session.frames(1);
    EXPECT_FALSE(run.shown("HUD/FaultNote"));
    run.command("enter PlayerCar Levels/Level0/Cones/Cone0");
    run.session.frames(2);
    ASSERT_TRUE(run.shown("HUD/FaultNote"));
    const Settings& settings = run.session.world().settings();
    const std::string said = fillIn(tr(settings, "{}."), faultSentence(run.log().faults().back(), false, language));
    EXPECT_EQ(run.text("HUD/FaultNote/Text"), said);
    EXPECT_EQ(said.rfind("Hit a hazard", 0) == 0, std::string(language) == "en") << said;
  }
}

// Two cones and the wrong side twice, then a contact with a car coming the other way, which fails
// the level: the failure panel's report names all five, a page at a time, the last one on the
// second page.
TEST(DrivingReport, TheFailurePanelsReportNamesEveryFaultUpToTheOneThatEndedTheLevel) {
  DrivenRun run(0);
  ASSERT_TRUE(run.opened);
  run.startEngine();
  for (const char* touched : {"Cones/Cone0", "Cones/Cone1", "WrongSide0", "WrongSide1"}) {
    run.command(std::string("enter PlayerCar Levels/Level0/") + touched);
    run.session.frames(1);
  }
  run.command("collide PlayerCar Levels/Level0/Oncoming");
  ASSERT_TRUE(run.runUntil(5, [&] { return run.shown("EndScreen/Failpanel"); }));
  const std::string card = "ReportScreen/ReportCard/";
  run.command("press EndScreen/Failpanel/Report");
  run.session.frames(1);
  EXPECT_EQ(run.text(card + "Summary"), "5 faults. 1 to 4 of 5:");
  EXPECT_EQ(run.text(card + "Said0").rfind("Hit a hazard at 0 km/h, at 0:0", 0), 0u) << run.text(card + "Said0");
  EXPECT_EQ(run.text(card + "Said3").rfind("Drove on the wrong side", 0), 0u) << run.text(card + "Said3");
  ASSERT_TRUE(run.shown(card + "More"));
  run.command("press " + card + "More");
  EXPECT_EQ(run.text(card + "Summary"), "5 faults. 5 of 5:");
  EXPECT_EQ(run.text(card + "Said0").rfind("Went where entry is forbidden, at 0 km/h, at 0:0", 0), 0u)
      << run.text(card + "Said0");
  EXPECT_EQ(run.text(card + "Said1"), "");
  EXPECT_EQ(run.text(card + "Rule1"), "");
}

// A level driven by the careful driver, recorded, then played again on a fresh scene from the
// recorded pedals alone: every step of the second run is where the first one was.
class ReplayedRun : public testing::TestWithParam<int> {};

TEST_P(ReplayedRun, FromItsInputsEndsWhereTheRunEnded) {
  const int level = GetParam();
  DrivenRun run(level);
  ASSERT_TRUE(run.opened);
  run.startEngine();
  run.command("autopilot on");
  ASSERT_TRUE(run.runUntil(150, [&] { return run.find("PlayerCar").get<CarController>()->over(); }));
  run.command("autopilot off");
  // Its report says there was no fault.
  ASSERT_TRUE(run.runUntil(12, [&] { return run.shown("EndScreen/Completepanel"); }));
  run.command("press EndScreen/Completepanel/Report");
  run.session.frames(1);
  EXPECT_EQ(run.text("ReportScreen/ReportCard/Summary"), "No faults: a careful drive from start to end.");
  EXPECT_EQ(run.text("ReportScreen/ReportCard/Said0"), "");
  const RunRecording first = run.recorder().recording();
  ASSERT_GT(first.samples.size(), 600u);

  run.session.world().loadScene(scenes::kGameplay);
  run.session.frames(1);
  run.recorder().replayInputs(first);
  // The intro plays again first, with the car hidden; the recording starts with the car's first step.
  ASSERT_TRUE(run.runUntil(150, [&] { return run.find("PlayerCar").get<CarController>()->over(); }));
  run.session.frames(2);
  const RunRecording& second = run.recorder().recording();
  float worst = 0;
  std::size_t at = 0, apart = 0;
  for (std::size_t i = 0; i < std::min(first.samples.size(), second.samples.size()); ++i) {
    if (!apart && glm::length(second.samples[i].position - first.samples[i].position) > 0.01f) apart = i;
    float d = glm::length(second.samples[i].position - first.samples[i].position);
    if (d > worst) worst = d, at = i;
  }
  EXPECT_LT(worst, 0.1f) << "level " << level << ": " << worst << " m apart at step " << at << ", first apart at " << apart;
  ASSERT_EQ(second.samples.size(), first.samples.size()) << "the replayed run ended at another step";
  EXPECT_LT(glm::length(second.samples.back().position - first.samples.back().position), 0.1f);
  std::printf("level %d: %zu steps replayed from their inputs, at most %.6f m from the run\n", level,
              first.samples.size(), static_cast<double>(worst));
}

// Lanes, stop zones, lights, bends, traffic and the long route.
INSTANTIATE_TEST_SUITE_P(Levels, ReplayedRun, testing::Values(0, 1, 3, 4, 6, 9),
                         [](const testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
}  // namespace kovel
