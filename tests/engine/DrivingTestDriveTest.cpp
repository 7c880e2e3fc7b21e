// The driving test driven headless on the window's physics, in busy traffic, with a player's
// inputs only (START ENGINE pressed where it is drawn, then the autopilot's pedals, wheel and
// stalk): every route, on both sides of the road, is passed with no fault, every direction of
// the examiner heard in order, the sheet saying so and the best result stored. And a reckless
// start (the runner's own lines: full throttle through the stop sign) fails the test with its
// serious fault named in the trace, on the sheet and in the report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "FreeDriveRun.h"
#include "driving/CarRules.h"
#include "driving/DrivingTest.h"
#include "driving/FaultLog.h"
#include "driving/LevelState.h"
#include "platform/RoadSide.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

constexpr double kLongest = 20 * 60;  // s of game time any route may take, queues included

struct TestRun : PhysicsRun {
  std::vector<std::string> trace;
  bool opened = false;

  TestRun(unsigned seed, bool onTheLeft) {
    CarRules::atStopSign = CarRules::braked = CarRules::inHealthBox = false;
    setDrivesOnLeft(session.world().settings(), onTheLeft);
    session.world().setTrace([this](const std::string& line) { trace.push_back(line); });
    opened = session.open(scenes::kDrivingTest, kDrivingTestLevel, seed);
  }
  void command(const std::string& line) {
    std::string error;
    EXPECT_TRUE(session.command(line, error)) << line << ": " << error;
  }
  Object& find(const std::string& path) {
    Object* o = session.world().find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  std::string text(const std::string& path) { return find(path).get<Text>()->text(); }
  DrivingTest& test() { return *find("Examiner").get<DrivingTest>(); }
  bool pressEngine() {
    std::string button;
    for (int i = 0; i < 20 * 60 && (button = shownEngineButton(session.world())).empty(); ++i) session.frames(1);
    if (button.empty()) return false;
    command("press " + button);
    return true;
  }
  // Frames until the sheet shows, at most `seconds` of game time.
  bool untilSheet(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      session.frames(1);
      if (find("TestScreen/Sheet").shown()) return true;
    }
    return false;
  }
  std::vector<std::string> lines(const std::string& what) const {
    std::vector<std::string> out;
    for (const auto& l : trace)
      if (l.find(what) != std::string::npos) out.push_back(l);
    return out;
  }
};

// The route each seed chooses: every route is driven.
unsigned seedFor(int route) {
  for (unsigned seed = 0;; ++seed) {
    TestRun probe(seed, false);
    if (probe.test().chosen() == route) return seed;
  }
}

class EveryRoute : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(EveryRoute, TheAutopilotPassesWithNoFaultAndHearsEveryDirection) {
  const auto [route, left] = GetParam();
  TestRun run(seedFor(route), left);
  ASSERT_TRUE(run.opened);
  ASSERT_EQ(run.test().chosen(), route);
  ASSERT_TRUE(run.pressEngine());
  const std::size_t directions = run.test().directions().size();
  ASSERT_GT(directions, 8u) << "a route through the town turns at many junctions";
  run.command("autopilot on");
  ASSERT_TRUE(run.untilSheet(kLongest)) << "the test did not end in " << kLongest << " s";

  EXPECT_TRUE(run.lines(" fault ").empty()) << run.lines(" fault ").front();
  EXPECT_EQ(run.text("TestScreen/Sheet/Result"), "PASSED");
  EXPECT_EQ(run.text("TestScreen/Sheet/Serious"), "Serious faults: 0");
  EXPECT_EQ(run.text("TestScreen/Sheet/Dangerous"), "Dangerous faults: 0");
  EXPECT_EQ(run.session.world().settings().getInt("TestBest", -1), 0) << "the pass is the best result";
  EXPECT_EQ(run.text("TestScreen/Sheet/Best"), "Best result: passed with 0 driving faults.");
  // Each direction spoken once, before its junction, its caption saying the way the road goes
  // there: on the left, mirrored, the other way from the right.
  const auto spoken = run.lines(" play Sounds/Test");
  EXPECT_EQ(spoken.size(), directions);
  const char* words[] = {"Take the next road on the left.", "Take the next road on the right.",
                         "Follow the road ahead.", "At the roundabout, take the first exit.",
                         "At the roundabout, take the second exit.", "At the roundabout, take the third exit."};
  std::vector<std::string> want, read;
  for (const Direction& d : run.test().directions()) want.push_back(words[d.say]);
  for (const auto& line : run.lines(" text Captions/Voice/Text "))
    for (const char* w : words)
      if (line.size() >= std::strlen(w) && line.compare(line.size() - std::strlen(w), std::string::npos, w) == 0)
        read.push_back(w);
  EXPECT_EQ(read, want);
  EXPECT_FALSE(run.find("EndScreen/Completepanel").shown()) << "the sheet stands in the completion's place";
  std::printf("| route %d | %s | %.0f s of game time | %zu directions |\n", route, left ? "left" : "right",
              ticksToSeconds(run.session.world().gameTime()), directions);
}

INSTANTIATE_TEST_SUITE_P(DrivingTest, EveryRoute,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Bool()),
                         [](const auto& info) {
                           return "Route" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "OnTheLeft" : "OnTheRight");
                         });

TEST(DrivingTest, ARecklessStartFailsWithItsSeriousFaultNamed) {
  TestRun run(0, false);
  ASSERT_TRUE(run.opened);
  ASSERT_TRUE(run.pressEngine());
  // Full throttle from the start, through the stop sign's zone without stopping, then the
  // autopilot takes the car on round the route.
  run.command("drive 1 0 0");
  for (int i = 0; i < 4 * 60; ++i) run.session.frames(1);
  run.command("drive 0 0 0");
  run.command("autopilot on");
  ASSERT_TRUE(run.untilSheet(kLongest));

  const auto faults = run.lines(" fault stop-early ");
  ASSERT_EQ(faults.size(), 1u) << "the stop sign run is a fault line";
  EXPECT_EQ(run.text("TestScreen/Sheet/Result"), "NOT PASSED");
  EXPECT_EQ(run.text("TestScreen/Sheet/Serious"), "Serious faults: 1");
  EXPECT_EQ(run.session.world().settings().getInt("TestBest", -1), -1) << "a fail is no best result";
  // The report names the fault with its class, first.
  run.command("press TestScreen/Sheet/Report");
  run.session.frames(2);
  ASSERT_TRUE(run.find("ReportScreen/ReportCard").shown());
  bool named = false;
  for (int i = 0; i < 4; ++i)
    named |= run.text("ReportScreen/ReportCard/Said" + std::to_string(i)).rfind("Serious fault: Left the stop zone", 0) == 0;
  EXPECT_TRUE(named) << run.text("ReportScreen/ReportCard/Said0");
}

}  // namespace
}  // namespace kovel

namespace kovel {
namespace {

// A car already over a red light's line as it turns to face the light's way (a left turn in a
// junction from the cross road) has passed no red light: the light was never before it.
TEST(DrivingTest, TurningInAJunctionPastARedLightsLineIsNoRedLight) {
  TestRun run(0, false);
  ASSERT_TRUE(run.opened);
  ASSERT_TRUE(run.pressEngine());
  Object& red = run.find("Levels/Level30/Light0/Red");  // faces the drivers coming north to the middle junction
  for (int i = 0; i < 120 * 60 && !red.shown(); ++i) run.session.frames(1);
  ASSERT_TRUE(red.shown());
  // In the junction from the west, heading east, and turning left to the north.
  Object& car = run.find("PlayerCar");
  car.setPosition({-2.0f, car.position().y, 2.0f});
  car.setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  run.command("drive 0.35 0 -1");
  const Vec3 start = car.rotation() * Vec3(0, 0, 1);
  Vec3 now = start;
  for (int i = 0; i < 6 * 60 && now.z < 0.95f; ++i) {
    run.session.frames(1);
    now = car.rotation() * Vec3(0, 0, 1);
  }
  ASSERT_GT(start.x, 0.9f) << "the car began heading east";
  ASSERT_GT(now.z, 0.8f) << "the car turned to head north, towards the light's face";
  EXPECT_TRUE(run.lines(" fault red-light ").empty()) << run.lines(" fault red-light ").front();
}

}  // namespace
}  // namespace kovel
