// Winning a level: the 0, 3, 7, 8 and 9 s timeline of both completion sequences, and the
// unlock key written the moment the level is won.
#include <gtest/gtest.h>

#include <algorithm>

#include "driving/FaultLog.h"
#include "driving/GameplayFixture.h"
#include "driving/Report.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"

namespace kovel::test {
namespace {

// Sends the car into an end of the level and follows what the win changes: the saved key, the car,
// the panels, the sounds and the ads. The fixture opens the level, enter() reports the contact,
// and until() or run() moves time on before the objects and the trace are checked. The other cases
// put a failure before the end, leave early, enter twice or take an object away. A last test
// grades lists of faults without a world.
constexpr int kLevel = 12;

struct Stage {
  double at;  // seconds after the entry
  std::vector<std::string> shown, hidden;
};

// True enters by CompleteL1 and false by ParkingCompleteL; both share the timeline and differ in
// the character shown and in whether the car is moved.
class Completion : public GameplayTest, public ::testing::WithParamInterface<bool /*reachedEnd*/> {};

TEST_P(Completion, WritesTheKeyAtOnceAndRunsItsTimeline) {
  const bool reachedEnd = GetParam();
  open(kLevel);
  // Read before the entry, so the parking case can prove the car was not moved.
  const Vec3 stoppedAt = at("Car").position();
  enter(reachedEnd ? "CompleteL1" : "ParkingCompleteL");
  mark();

  // At once.
  EXPECT_EQ(world().settings().getInt("levels12"), 1);
  EXPECT_EQ(count("setting levels12 1"), 1);
  EXPECT_FALSE(carController().driven()) << "the driver no longer drives";
  EXPECT_EQ(at("Car").get<Body>()->drag(), 15);
  EXPECT_EQ(at("Car").get<CarController>()->maxEngineVolume(), 0);
  EXPECT_EQ(at("Car").get<CarController>()->idleEngineVolume(), 0);
  EXPECT_EQ(count("stop Ambience"), 1);
  EXPECT_EQ(count("play Sounds/Clap"), 1);
  EXPECT_FALSE(shown("UI/ControllerButtons"));
  EXPECT_TRUE(shown("Particles/12"));
  EXPECT_FALSE(shown("ParkingArrow/12"));
  EXPECT_TRUE(shown("UI/RoundPng"));
  EXPECT_EQ(shown("EndIdleChr/12"), !reachedEnd);
  EXPECT_EQ(shown("EndAnimChr/12"), reachedEnd);
  // Reaching the end puts the car exactly on the level's Get_pos object, in position and rotation.
  if (reachedEnd) {
    EXPECT_EQ(at("Car").position(), at("Get_pos/12").position());
    EXPECT_EQ(at("Car").rotation(), at("Get_pos/12").rotation());
  } else {
    EXPECT_EQ(at("Car").position(), stoppedAt);  // a parked car stays where it stopped
  }

  // Objects listed as shown must still be hidden one tick before their time. Those listed as
  // hidden are checked at the time itself, since some, such as CanvasStars/2 at 8 s, may have been
  // hidden all along.
  const std::vector<Stage> stages = {
      {3, {"CompleteParkingcam"}, {"UI/RoundPng"}},
      {7, {"CanvasCam", "UI/Completepanel", "UI/SunShine", "CanvasStars/0"},
       {"CompleteParkingcam", "DriveCam", "CanvasStars/1"}},
      {8, {"CanvasStars/1"}, {"CanvasStars/2"}},
      {9, {"CanvasStars/2"}, {}},
  };
  for (const Stage& s : stages) {
    SCOPED_TRACE(testing::Message() << "at " << s.at << " s");
    // Stops one tick short of the stage, which pins the change to its exact tick rather than to
    // some moment before it.
    until(s.at, -1);
    for (auto& p : s.shown) EXPECT_FALSE(shown(p)) << p << " one tick early";
    // Checked before the last stage too, so the interstitial cannot come earlier than the 9 s
    // tick.
    EXPECT_EQ(count("ad interstitial"), 0);
    until(s.at);
    for (auto& p : s.shown) EXPECT_TRUE(shown(p)) << p;
    for (auto& p : s.hidden) EXPECT_FALSE(shown(p)) << p;
  }
  EXPECT_EQ(at("UI/DriveCanvas").get<Canvas>()->mode(), Canvas::Mode::Camera);
  EXPECT_EQ(count("play Sounds/Goodjob"), 1);
  // Counted again at the end: the timeline must not write the key a second time.
  EXPECT_EQ(count("setting levels12 1"), 1);
  // The last three trace lines, so nothing may be logged after the interstitial.
  const std::vector<std::string> tail(tw->trace.end() - 3, tw->trace.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"ad show-bottom-left", "ad show-top-left", "ad interstitial"}));
}

INSTANTIATE_TEST_SUITE_P(Sequences, Completion, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "completeL1" : "Parkingcomplete"; });

// A failed level stays failed, whichever way it failed and whichever end the car then reaches.
struct LateEnd {
  std::string failure;  // "enter Enemy", "collide Enemy" or "fifth hit"
  std::string end;      // the tag of the end reached afterwards
};

class EndAfterAFailure : public GameplayTest, public ::testing::WithParamInterface<LateEnd> {};

TEST_P(EndAfterAFailure, WinsNothing) {
  const LateEnd& c = GetParam();
  open(kLevel);
  game().EngineStart();
  if (c.failure == "enter Enemy") enter("Enemy");
  if (c.failure == "collide Enemy") collide("Enemy");
  // Five separate entries are needed for this failure; the other two take a single contact.
  if (c.failure == "fifth hit")
    for (int hit = 0; hit < 5; ++hit) enter("healthdown");
  step();
  // Without a failure in place the rest of the case would prove nothing, so it stops here.
  ASSERT_TRUE(shown("UI/Failpanel"));
  EXPECT_FALSE(shown("UI/ControllerButtons"));
  // Drops the lines of the failure itself, so the counts below cover just what the late end
  // causes.
  clearTrace();
  enter(c.end);
  // Ten seconds outlast the 9 s timeline, so a completion wrongly started would have shown its
  // panel by then.
  run(10);
  EXPECT_EQ(count("play Sounds/Clap"), 0);
  EXPECT_FALSE(shown("UI/RoundPng"));
  EXPECT_FALSE(shown("UI/Completepanel"));
  EXPECT_EQ(countStartingWith("setting levels"), 0);
  EXPECT_TRUE(carController().failed());
  EXPECT_EQ(countStartingWith("error "), 0);
}

// Crosses three failures with two ends, giving six cases.
std::vector<LateEnd> lateEnds() {
  std::vector<LateEnd> rows;
  for (const char* failure : {"enter Enemy", "collide Enemy", "fifth hit"})
    for (const char* end : {"CompleteL1", "ParkingCompleteL"}) rows.push_back({failure, end});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndAfterAFailure, ::testing::ValuesIn(lateEnds()), [](const auto& info) {
  std::string n = info.param.failure + " then " + info.param.end;
  // Test names may not hold spaces: "enter Enemy then CompleteL1" becomes
  // "enterEnemythenCompleteL1".
  n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
  return n;
});

// Leaving by the panel's buttons before its third star keeps the win; so does restarting.
TEST_F(GameplayTest, LeavingBeforeTheThirdStarKeepsTheUnlock) {
  for (auto leave : {&LevelController::Next, &LevelController::Restart, &LevelController::Home}) {
    open(kLevel);
    // Removes the key so that the value read at the end has to come from this pass's win, not an
    // earlier one.
    world().settings().remove("levels12");
    clearTrace();
    enter("ParkingCompleteL");
    mark();
    // Between the panel at 7 s and the third star at 9 s, as the two assertions below confirm.
    until(7.5);
    ASSERT_TRUE(shown("UI/Completepanel"));
    ASSERT_FALSE(shown("CanvasStars/2"));
    (game().*leave)();
    run(10);
    EXPECT_EQ(world().settings().getInt("levels12"), 1);
    EXPECT_EQ(count("setting levels12 1"), 1);
  }
}

TEST_F(GameplayTest, DrivingBackIntoTheEndRunsTheCompletionAgain) {
  open(kLevel);
  enter("CompleteL1");
  // The second entry comes while the first timeline is still running, and both wins count: two
  // sounds and two writes of the key.
  run(1);
  enter("CompleteL1");
  run(10);
  EXPECT_EQ(count("play Sounds/Goodjob"), 2);
  EXPECT_EQ(count("setting levels12 1"), 2);
}

TEST_F(GameplayTest, StoryLevelOneUnlocksItsOwnKey) {
  open(0);
  // The car has to be back under control before it can win, so the intro is played out first.
  until(5.5);  // the intro gives the car back
  step();
  enter("CompleteL1");
  run(9);
  EXPECT_EQ(world().settings().getInt("levels0"), 1);
  EXPECT_TRUE(shown("UI/Completepanel"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown("CanvasStars/" + std::to_string(i)));
  EXPECT_FALSE(shown("DriveCam"));
  EXPECT_FALSE(shown("UI/ControllerButtons"));
}

TEST_F(GameplayTest, CompletionWithoutTheAmbienceStopsAfterSilencingTheEngine) {
  json scene = gameplayScene();
  auto& objs = scene["objects"];
  // Edits the scene before it is opened. Reading "name" from a const json requires the key to
  // exist, so this relies on every object having one.
  objs.erase(std::remove_if(objs.begin(), objs.end(), [](const json& o) { return o["name"] == "Ambience"; }),
             objs.end());
  open(kLevel, scene);
  enter("CompleteL1");
  // The engine is silenced before the missing object is needed, while the clap and the key come
  // after it and so do not happen.
  EXPECT_EQ(at("Car").get<CarController>()->maxEngineVolume(), 0);
  EXPECT_EQ(count("play Sounds/Clap"), 0);
  EXPECT_EQ(countStartingWith("error Player1 on Car: "), 1);
  run(10);
  // Still absent after the whole timeline, so the stopped sequence does not pick up again later.
  EXPECT_FALSE(world().settings().has("levels12"));
}

// The grade from the faults: none, a minor one or two, and three minor ones or one dangerous one.
TEST(Grade, CountsTheFaultsByHowDangerousTheyAre) {
  struct Row {
    std::vector<std::string> kinds;
    Grade grade;
  };
  // stop-early weighs more than a minor fault: alone it is still Good, but with one off-road it
  // needs practice, whereas hazard and scrape together stay Good.
  const Row rows[] = {
      {{}, Grade::Excellent},
      {{"off-road"}, Grade::Good},
      {{"hazard", "scrape"}, Grade::Good},
      {{"stop-early"}, Grade::Good},
      {{"hazard", "scrape", "bend-speed"}, Grade::NeedsPractice},
      {{"stop-early", "off-road"}, Grade::NeedsPractice},
      {{"red-light"}, Grade::NeedsPractice},
      {{"no-entry"}, Grade::NeedsPractice},
      {{"speeding"}, Grade::Good},
      {{"speeding-serious"}, Grade::NeedsPractice},
  };
  for (const Row& r : rows) {
    std::vector<Fault> faults;
    for (const std::string& k : r.kinds) {
      Fault f;
      // Just the kind is filled in, so the grade must follow from it alone.
      f.kind = k;
      faults.push_back(f);
    }
    EXPECT_EQ(gradeOf(faults), r.grade) << testing::PrintToString(r.kinds);
  }
}

}  // namespace
}  // namespace kovel::test
