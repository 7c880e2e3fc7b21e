// The car's rules: damage and failure, the trigger dispatch table, the stop-sign and health-box
// rules, class-wide flags across scene loads, and faults of the scene.
#include <gtest/gtest.h>

#include <map>

#include "driving/GameplayFixture.h"
#include "driving/Healthbar.h"

namespace kovel::test {
namespace {

// Second-series level: no intro, the car's rules run from the first frame.
constexpr int kDrivingLevel = 12;

TEST_F(GameplayTest, FifthHitFailsTheLevelAndASixthFailsItAgain) {
  open(kDrivingLevel);
  Slider& bar = *at("UI/Healthbar").get<Slider>();
  EXPECT_EQ(bar.maximum(), 100);
  for (int hit = 1; hit <= 6; ++hit) {
    SCOPED_TRACE(hit);
    enter("healthdown");
    const int failures = hit >= 5 ? hit - 4 : 0;
    EXPECT_EQ(car().currentHealth, 100 - 20 * hit);
    EXPECT_EQ(bar.value(), std::max(0, 100 - 20 * hit));
    EXPECT_EQ(count("log gamefail"), failures);
    step();  // the failure sequence goes on a frame later
    EXPECT_EQ(count("show UI/Failpanel"), failures);
    EXPECT_EQ(count("ad interstitial"), failures);
  }
  EXPECT_EQ(world().listenerVolume(), 0);
  EXPECT_EQ(world().timeScale(), 1);  // the scene runs on behind the panel
  EXPECT_FALSE(shown("UI/ControllerButtons"));
  EXPECT_EQ(tw->services.device.vibrations, 0);  // trigger hits do not vibrate
}

TEST_F(GameplayTest, CollisionWithAHazardCostsHealthAndVibrates) {
  open(kDrivingLevel);
  collide("healthdown");
  EXPECT_EQ(car().currentHealth, 80);
  EXPECT_EQ(tw->services.device.vibrations, 1);
}

TEST_F(GameplayTest, EnemyContactFailsAtFullHealth) {
  for (auto kind : {ContactKind::Enter, ContactKind::Collision}) {
    open(kDrivingLevel);
    clearTrace();
    contact(kind, "Enemy");
    EXPECT_EQ(tw->trace.front(), "listener 0");
    step();
    EXPECT_TRUE(shown("UI/Failpanel"));
    EXPECT_EQ(car().currentHealth, 100);
    EXPECT_EQ(count("log gamefail"), 0);
    EXPECT_EQ(countStartingWith("slider "), 0);
  }
}

// The failure sequence runs on the car script, whichever of the three sources starts it: hiding
// the car before its second step ends the run, and the failure panel never shows.
TEST_F(GameplayTest, FailureRunsOnTheCarScript) {
  for (const std::string source : {"enter Enemy", "collide Enemy", "fifth hit"}) {
    SCOPED_TRACE(source);
    open(kDrivingLevel);
    if (source == "enter Enemy") enter("Enemy");
    if (source == "collide Enemy") collide("Enemy");
    if (source == "fifth hit")
      for (int hit = 0; hit < 5; ++hit) enter("healthdown");
    EXPECT_EQ(world().listenerVolume(), 0);  // its first step ran at once
    at("Car").hide();
    run(1);
    EXPECT_FALSE(shown("UI/Failpanel"));
    EXPECT_EQ(count("ad interstitial"), 0);
  }
}

struct DispatchCase {
  std::string tag;
  std::vector<int> hides;  // Checkpoints entries hidden at the next resumption
  std::vector<int> shows;
  int sounds;  // CheckpSound plays
};

class Dispatch : public GameplayTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, StartsTheStepsOfEveryMatchingRow) {
  const DispatchCase& c = GetParam();
  open(kDrivingLevel);
  clearTrace();
  enter(c.tag);
  step();
  std::vector<int> hides, shows;
  for (auto& l : tw->trace) {
    if (l.rfind("hide Checkpoints/", 0) == 0) hides.push_back(std::stoi(l.substr(17)));
    if (l.rfind("show Checkpoints/", 0) == 0) shows.push_back(std::stoi(l.substr(17)));
  }
  EXPECT_EQ(hides, c.hides);
  EXPECT_EQ(shows, c.shows);
  EXPECT_EQ(count("play Sounds/CheckpSound"), c.sounds);
}

// Every checkpoint row of the dispatch, chain by chain: entering the k-th tag of a chain hides
// the k-th entry and, but for the last, shows the next.
std::vector<DispatchCase> checkpointRows() {
  const char* roman[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii"};
  std::vector<DispatchCase> rows;
  auto chain = [&](const std::string& stem, int steps, int first, bool numbered) {
    for (int i = 0; i < steps; ++i) {
      const std::string tag = stem + (numbered ? std::to_string(i + 1) : std::string(roman[i]));
      const bool last = i + 1 == steps;
      rows.push_back({tag, {first + i}, last ? std::vector<int>{} : std::vector<int>{first + i + 1}, 1});
    }
  };
  chain("CheckpointL5", 6, 16, false);
  chain("CheckpointL6", 6, 22, false);
  chain("CheckpointL7", 8, 28, false);
  rows[6 + 6 + 2].sounds = 0;  // CheckpointL7iii is silent
  // Rows 25 to 29, then 31 to 35: the upper-case step and then its silent lower-case partner.
  for (int i = 0; i < 5; ++i) rows.push_back({std::string("CheckpointL8") + roman[i], {36 + i, 42 + i}, {}, 1});
  rows.push_back({"CheckpointL8vi", {41}, {}, 1});  // row 30 alone
  // Lower-case "l" in the tags, upper-case in the steps.
  chain("Checkpointl10", 12, 47, true);
  // Differs from row 36 only in letter case: no row.
  rows.push_back({"CheckpointL101", {}, {}, 0});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Tags, Dispatch, ::testing::ValuesIn(checkpointRows()),
                         [](const auto& info) { return info.param.tag; });

TEST_F(GameplayTest, CaseOnlyTwinOfATagDoesNothing) {
  open(kDrivingLevel);
  clearTrace();
  enter("enemy");
  step();
  EXPECT_TRUE(tw->trace.empty()) << tw->trace.front();
}

struct RemovalCase {
  std::string tag;
  std::string firstEffect;  // of the row's reaction
  bool removed;
};

class Removal : public GameplayTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(Removal, SignAndClapTriggersGoAfterTheirReactionOthersStay) {
  const RemovalCase& c = GetParam();
  open(kDrivingLevel);
  clearTrace();
  enter(c.tag);
  const std::string removal = "remove Props/" + c.tag;
  auto effect = std::find(tw->trace.begin(), tw->trace.end(), c.firstEffect);
  ASSERT_NE(effect, tw->trace.end());
  if (c.removed) {
    EXPECT_GT(std::find(tw->trace.begin(), tw->trace.end(), removal), effect);
    EXPECT_EQ(world().find("Props/" + c.tag), nullptr);
  } else {
    EXPECT_EQ(count(removal), 0);
    ASSERT_NE(world().find("Props/" + c.tag), nullptr);
    run(6);
    clearTrace();
    enter(c.tag);  // fires again
    EXPECT_FALSE(tw->trace.empty());
  }
}

// Every row of the dispatch but the checkpoints', by the first effect that tells its reaction.
INSTANTIATE_TEST_SUITE_P(Tags, Removal,
                         ::testing::Values(RemovalCase{"healthdown", "slider UI/Healthbar 80", false},
                                           RemovalCase{"Enemy", "listener 0", false},
                                           RemovalCase{"CompleteL1", "show EndAnimChr/12", false},
                                           RemovalCase{"ParkingCompleteL", "volume Car:engine-max 0", false},
                                           RemovalCase{"Stop", "show UI/STOPpng", false},
                                           RemovalCase{"healthbox", "slider UI/Healthbar 80", false},
                                           RemovalCase{"Player", "slider UI/Healthbar 80", false},
                                           RemovalCase{"TLight1", "show TrafficLights/0", false},
                                           RemovalCase{"TLight2", "show TrafficLights/1", false},
                                           RemovalCase{"TLight3", "show TrafficLights/2", false},
                                           RemovalCase{"TLight4", "show TrafficLights/3", false},
                                           RemovalCase{"TLight5", "show TrafficLights/4", false},
                                           RemovalCase{"Yieldpng", "show UI/YieldSignPng", true},
                                           RemovalCase{"DontEnter", "show UI/Dontenterpng", true},
                                           RemovalCase{"HitPng", "show UI/DbleLanepng", true},
                                           RemovalCase{"RedHitPng", "play Sounds/wrngsid", true},
                                           RemovalCase{"roadbndsignL", "show UI/RbendSignL", true},
                                           RemovalCase{"roadbndsignR", "show UI/RbendSignR", true},
                                           RemovalCase{"nouturn", "play Sounds/DontUTURN", true},
                                           RemovalCase{"Noright", "play Sounds/DontRightTrn", true},
                                           RemovalCase{"Noleft", "play Sounds/DontLftTrn", true},
                                           RemovalCase{"RoundChowk", "play Sounds/Roundabout", true},
                                           RemovalCase{"Clap", "play Sounds/Clap", true},
                                           RemovalCase{"HitRed", "show UI/Hitpng", true}),
                         [](const auto& info) { return info.param.tag; });

TEST_F(GameplayTest, TrafficLightTriggerShowsItsLightThenStartsThePrompt) {
  open(kDrivingLevel);
  clearTrace();
  enter("TLight1");
  EXPECT_LT(std::find(tw->trace.begin(), tw->trace.end(), "show TrafficLights/0"),
            std::find(tw->trace.begin(), tw->trace.end(), "show UI/TrafficImg"));
}

// ---- stop-sign rule ----

struct StopCase {
  std::string name;
  bool brakeBeforeEntry;
  double brakeAt;   // seconds after the entry, < 0 for none
  double leaveAt;   // seconds after the entry, < 0 to stay in
  double goShowsAt; // seconds after the entry, < 0 for no go prompt
  double goHidesAt;
  // Runs of GO: one per frame with both flags set. The test steps in frames of 0.1 s and adds
  // two frames around the 2 s deadline, in the second of which the per-frame rule still sees
  // the stop flag before the stop sequence clears it.
  int goRuns;
};

class StopSign : public GameplayTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopSign, StopImageForTwoSecondsAndTheGoPromptOnlyAfterABrakeInTheVolume) {
  const StopCase& c = GetParam();
  open(kDrivingLevel);
  if (c.brakeBeforeEntry) car().BreakDown();
  clearTrace();
  enter("Stop");
  mark();
  EXPECT_EQ(tw->trace[0], "play Sounds/Stop");
  EXPECT_EQ(tw->trace[1], "show UI/STOPpng");
  EXPECT_TRUE(CarRules::atStopSign);
  EXPECT_EQ(car().Stopcube.ptr(), &at("Props/Stop"));

  if (c.leaveAt >= 0) {
    until(c.leaveAt - kFrame);
    leave("Stop");
    EXPECT_FALSE(CarRules::atStopSign);
  }
  if (c.brakeAt >= 0) {
    until(c.brakeAt - kFrame);
    car().BreakDown();  // seen by the per-frame rule of the next frame
  }
  // Each change of a picture, one tick before and at its time.
  std::map<double, std::vector<std::pair<std::string, bool>>> changes;
  changes[2.0].push_back({"UI/STOPpng", false});
  if (c.goShowsAt >= 0) {
    changes[c.goShowsAt].push_back({"UI/GOpng", true});
    changes[c.goHidesAt].push_back({"UI/GOpng", false});
  }
  for (auto& [t, pictures] : changes) {
    SCOPED_TRACE(testing::Message() << "at " << t << " s");
    until(t, -1);
    for (auto& [path, after] : pictures) EXPECT_EQ(shown(path), !after) << path << " one tick early";
    until(t);
    for (auto& [path, after] : pictures) EXPECT_EQ(shown(path), after) << path;
    if (t == 2.0) {
      EXPECT_FALSE(CarRules::atStopSign);
    }
  }
  until(8);
  EXPECT_EQ(count("show UI/GOpng") > 0, c.goShowsAt >= 0);
  EXPECT_FALSE(shown("UI/GOpng"));
  EXPECT_EQ(count("play Sounds/LetsGo"), c.goRuns);
  EXPECT_EQ(car().currentHealth, 100);  // a missed stop costs nothing
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopSign,
    ::testing::Values(StopCase{"NoBrake", false, -1, -1, -1, -1, 0},
                      // GO starts on each frame from 1 s to 2 s, when the stop flag clears.
                      StopCase{"BrakeAfterOneSecond", false, 1, -1, 3, 5, 12},
                      // GO starts on each frame from the entry until the stop flag clears. At
                      // 4 s the first run hides the image and the run of the 2 s frame shows
                      // it again; the run of the frame after the entry hides it for good.
                      StopCase{"BrakeAlreadySet", true, -1, -1, 2, 4 + 0.1, 22},
                      StopCase{"LeftBeforeBraking", false, 1, 0.5, -1, -1, 0}),
    [](const auto& info) { return info.param.name; });

// ---- health-box rule ----

TEST_F(GameplayTest, HealthBoxWithoutBrakeCostsTwentyAndShowsTheHitImageForOneSecond) {
  open(kDrivingLevel);
  enter("healthbox");
  mark();
  EXPECT_EQ(car().currentHealth, 80);  // the per-frame rule of the entry's own frame
  EXPECT_FALSE(CarRules::inHealthBox);
  EXPECT_EQ(tw->services.device.vibrations, 1);
  until(1.0, -1);
  EXPECT_TRUE(shown("UI/Hitpng"));
  until(1.0);
  EXPECT_FALSE(shown("UI/Hitpng"));
  until(2.0 - kFrame);
  enter("healthbox");  // 2 s after the first
  EXPECT_EQ(car().currentHealth, 60);
  EXPECT_EQ(tw->services.device.vibrations, 2);
}

TEST_F(GameplayTest, HealthBoxWithBrakeCostsNothingAndClearsTheBrakeSixSecondsLater) {
  open(kDrivingLevel);
  car().BreakDown();
  enter("healthbox");
  mark();
  until(1.0, -1);
  EXPECT_TRUE(CarRules::inHealthBox);
  until(1.0);
  EXPECT_FALSE(CarRules::inHealthBox);
  until(6.0, -1);
  EXPECT_TRUE(CarRules::braked);
  until(6.0);
  EXPECT_FALSE(CarRules::braked);
  run(1);
  EXPECT_EQ(car().currentHealth, 100);
  EXPECT_EQ(tw->services.device.vibrations, 0);
}

TEST_F(GameplayTest, EarlierHealthBoxClearingTheBrakeLetsTheLaterPenaltyThrough) {
  open(kDrivingLevel);
  car().BreakDown();
  enter("healthbox");
  mark();
  until(5.5 - kFrame);
  enter("healthbox");  // its penalty window runs to 6.5 s
  until(6.0);          // the first box's sequence clears the brake after the per-frame rule
  EXPECT_FALSE(CarRules::braked);
  EXPECT_EQ(car().currentHealth, 100);
  step();
  EXPECT_EQ(car().currentHealth, 80);
}

// ---- class-wide fields ----

TEST_F(GameplayTest, FlagsOutliveTheSceneAndManagerFollowsTheNewCar) {
  open(kDrivingLevel);
  EXPECT_EQ(CarRules::manager, &car());
  car().BreakDown();
  game().Restart();
  step();
  EXPECT_TRUE(CarRules::braked);
  EXPECT_EQ(CarRules::manager, &car());
  enter("healthbox");  // the brake set in the earlier scene still protects
  EXPECT_EQ(car().currentHealth, 100);
}

TEST_F(GameplayTest, CarStartsWhenTheIntroShowsIt) {
  open(0);
  EXPECT_EQ(CarRules::manager, nullptr);
  until(5.5);
  step();  // start-up runs in the frame after the car is shown
  EXPECT_EQ(CarRules::manager, &car());
  EXPECT_EQ(car().currentHealth, 100);
}

// ---- faults of the scene ----

TEST_F(GameplayTest, EmptyReferenceEndsOnlyItsStep) {
  json scene = gameplayScene();
  for (auto& o : scene["objects"])
    if (o["name"] == "Controller") o["scripts"][0]["fields"]["STOPpng"] = nullptr;
  open(kDrivingLevel, scene);
  clearTrace();
  enter("Stop");
  // The sound had played; the rule stopped at the empty picture.
  EXPECT_EQ(tw->trace[0], "play Sounds/Stop");
  EXPECT_EQ(count("error Player1 on Car: gameplay1.STOPpng is left empty in the scene; the step stopped there"), 1);
  EXPECT_FALSE(CarRules::atStopSign);
  // Everything else goes on.
  enter("healthdown");
  EXPECT_EQ(car().currentHealth, 80);
  EXPECT_EQ(countStartingWith("error "), 1);
}

TEST_F(GameplayTest, EmptyReferenceInAnIntroEndsTheIntroOnly) {
  json scene = gameplayScene();
  for (auto& o : scene["objects"])
    if (o["name"] == "Controller") o["scripts"][0]["fields"]["YieldSignPng"] = nullptr;
  open(2, scene);
  until(3.5);
  EXPECT_EQ(count("error gameplay1 on Controller: gameplay1.YieldSignPng is left empty in the scene; the step "
                  "stopped there"),
            1);
  EXPECT_EQ(count("play Sounds/Slowdown"), 0);
  run(10);
  EXPECT_EQ(countStartingWith("error "), 1);  // the rest of the intro never runs
  game().EngineStart();
  EXPECT_TRUE(shown("EnginePanel/1"));
}

}  // namespace
}  // namespace kovel::test
