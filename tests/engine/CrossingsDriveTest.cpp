// Lesson 23 driven recklessly on the real physics, with the runner's own lines: through the zebra
// at full throttle while a person waits at its kerb (the serious fault), then, stopped short of
// the crossing with lights, pulling away into the people crossing on red (the dangerous fault,
// which ends the level). Both are `fault` lines in the trace and rows of the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FreeDriveRun.h"
#include "driving/FaultLog.h"
#include "driving/LevelState.h"
#include "driving/Pedestrian.h"
#include "driving/Player1.h"
#include "platform/Physics.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

constexpr double kStep = PhysicsRun::kStep;
constexpr float kLightsAt = 140;  // m along the road (+Z) of the crossing with lights

struct CrossingsRun : PhysicsRun {
  std::vector<std::string> trace;
  bool opened = false;

  CrossingsRun() {
    Player1::Bool1 = Player1::Bool2 = Player1::Healthbool = false;
    session.world().setTrace([this](const std::string& line) { trace.push_back(line); });
    opened = session.open(sceneOfLevel(kCrossingsLevel), kCrossingsLevel);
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
  template <class F>
  bool runUntil(double limit, F&& done) {
    for (int i = 0; i < std::lround(limit / kStep); ++i) {
      if (done()) return true;
      session.frames(1);
    }
    return done();
  }
  std::vector<std::string> faultLines() const {
    std::vector<std::string> out;
    for (auto& l : trace)
      if (l.find(" fault ") != std::string::npos) out.push_back(l.substr(l.find(" fault ") + 7));
    return out;
  }
  Vec3 car() { return find("PlayerCar").position(); }
  // Someone on the crossing with lights, stepping into the car's lane (x 0 to 4) from its kerb.
  bool someoneSteppingIntoTheLane() {
    for (int k = 0; k < 6; ++k) {
      Object& p = find("Levels/Level23/Walker" + std::to_string(k));
      if (p.get<Pedestrian>()->state() == Pedestrian::State::Crossing && std::abs(p.position().z - kLightsAt) < 1 &&
          p.position().x > 4.0f && p.position().x < 4.95f)
        return true;
    }
    return false;
  }
};

TEST(CrossingsDrive, ARecklessDriverEarnsTheSeriousFaultAtTheZebraAndTheDangerousOneAtTheLights) {
  CrossingsRun run;
  ASSERT_TRUE(run.opened);
  std::string button;
  ASSERT_TRUE(run.runUntil(30, [&] { return !(button = shownEngineButton(run.session.world())).empty(); }));
  run.command("press " + button);
  run.command("drive 1 0 0");
  // Past the zebra and on, then a stop a few metres short of the crossing with lights.
  ASSERT_TRUE(run.runUntil(30, [&] { return run.car().z > 95; })) << run.car().z;
  run.command("drive 0 1 0");
  ASSERT_TRUE(run.runUntil(15, [&] { return run.find("PlayerCar").get<Body>()->velocity.z < 0.2f; }));
  run.command("drive 0.4 0 0");
  ASSERT_TRUE(run.runUntil(20, [&] { return run.car().z > kLightsAt - 10; }));
  run.command("drive 0 1 0");
  ASSERT_TRUE(run.runUntil(15, [&] { return run.find("PlayerCar").get<Body>()->velocity.z < 0.2f; }));
  // Away the moment someone steps off the kerb into the lane.
  ASSERT_TRUE(run.runUntil(40, [&] { return run.someoneSteppingIntoTheLane(); }));
  run.command("drive 1 0 0");
  ASSERT_TRUE(run.runUntil(6, [&] { return run.find("EndScreen/Failpanel").shown(); })) << run.car().z;

  const auto lines = run.faultLines();
  auto kinds = [&](const std::string& kind) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(kind + " ", 0) == 0; });
  };
  EXPECT_GE(kinds("crossing"), 1) << "no serious fault for the zebra";
  EXPECT_EQ(kinds("pedestrian"), 1);
  // The zebra's fault came first, at speed; the person was hit after it.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("crossing ", 0), 0u) << lines.front();
  const auto& faults = run.find("PlayerCar").get<FaultLog>()->faults();
  ASSERT_FALSE(faults.empty());
  EXPECT_GT(faults.front().number("speed"), 30) << "through the zebra at speed";
  EXPECT_EQ(run.find("EndScreen/Failpanel/Reason").get<Text>()->text(), "You hit a person on foot.");

  // The report names both, each with its rule.
  run.command("press EndScreen/Failpanel/Report");
  run.session.frames(1);
  std::string said, rules;
  for (int i = 0; i < 4; ++i) {
    said += run.find("ReportScreen/ReportCard/Said" + std::to_string(i)).get<Text>()->text() + "\n";
    rules += run.find("ReportScreen/ReportCard/Rule" + std::to_string(i)).get<Text>()->text() + "\n";
  }
  EXPECT_NE(said.find("Did not give way to a person at a crossing"), std::string::npos) << said;
  EXPECT_NE(said.find("Hit a person on foot"), std::string::npos) << said;
  EXPECT_NE(rules.find("Serious fault"), std::string::npos) << rules;
  EXPECT_NE(rules.find("Dangerous fault"), std::string::npos) << rules;
}

}  // namespace
}  // namespace kovel
