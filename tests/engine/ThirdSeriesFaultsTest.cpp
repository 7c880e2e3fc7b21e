// The faults of the passing and emergency-stop lessons that a careless driver earns without
// touching anyone, driven headless on the window's physics with the runner's own `drive` lines:
// swerving round the child rather than stopping (`no-stop`), and pulling out behind the cyclist
// with a car coming the other way near (`pass-oncoming`). Each with its numbers, in the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "FreeDriveRun.h"
#include "driving/FaultLog.h"
#include "driving/RoadUser.h"
#include "driving/RunOut.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

struct LessonRun : PhysicsRun {
  std::vector<std::string> trace;
  int level;
  explicit LessonRun(int n) : level(n) {
    session.world().setTrace([this](const std::string& line) { trace.push_back(line); });
  }
  bool command(const std::string& line) {
    std::string error;
    const bool ok = session.command(line, error);
    EXPECT_TRUE(ok) << line << ": " << error;
    return ok;
  }
  bool start() {
    if (!session.open(sceneOfLevel(level), level)) return false;
    std::string button;
    for (int i = 0; i < 20 * 60 && (button = shownEngineButton(session.world())).empty(); ++i) session.frames(1);
    return !button.empty() && command("press " + button);
  }
  Object& find(const std::string& path) { return *session.world().find(path); }
  Object& car() { return find("PlayerCar"); }
  Object& inLevel(const std::string& name) { return find("Levels/Level" + std::to_string(level) + "/" + name); }
  float speed() { return glm::length(car().get<Body>()->velocity); }
  // One frame driven towards the line x = `x` at `speed` m/s, along +Z.
  void frameTowards(float x, float speed) {
    const Vec3 fwd = car().rotation() * Vec3(0, 0, 1);
    const float heading = std::atan2(fwd.x, fwd.z);
    const float steer = std::clamp(2.0f * (std::clamp(0.3f * (x - car().position().x), -0.15f, 0.15f) - heading), -1.0f, 1.0f);
    const float error = speed - this->speed();
    char line[96];
    std::snprintf(line, sizeof line, "drive %.3f %.3f %.3f", error > 0 ? std::min(1.0f, 0.2f + 0.3f * error) : 0.0f,
                  error < -1 ? std::min(1.0f, -0.3f * error) : 0.0f, steer);
    command(line);
    session.frames(1);
  }
  std::vector<const Fault*> faults(const std::string& kind) {
    std::vector<const Fault*> out;
    for (const Fault& f : car().get<FaultLog>()->faults())
      if (f.kind == kind) out.push_back(&f);
    return out;
  }
  bool traced(const std::string& text) const {
    return std::any_of(trace.begin(), trace.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

TEST(ThirdSeriesFaults, SwervingRoundTheChildInsteadOfStoppingIsNoStop) {
  LessonRun run(kEmergencyStopLevel);
  ASSERT_TRUE(run.start());
  const RunOut& runOut = *run.inLevel("Child").get<RunOut>();
  const float childZ = run.inLevel("Child").get<RunOut>()->object().position().z;
  int i = 0;
  for (; i < 60 * 60 && runOut.state() == RunOut::State::Waiting; ++i) run.frameTowards(2.0f, 11.0f);
  ASSERT_NE(runOut.state(), RunOut::State::Waiting) << "no call";
  // Out into the other lane at once, on without braking, well past the child; then back in.
  for (; i < 120 * 60 && run.car().position().z < childZ + 20; ++i) run.frameTowards(-2.0f, 11.0f);
  for (int k = 0; k < 3 * 60; ++k) run.frameTowards(2.0f, 8.0f);
  ASSERT_FALSE(run.car().get<CarController>()->failed());
  EXPECT_TRUE(run.faults("pedestrian").empty());
  const auto noStop = run.faults("no-stop");
  ASSERT_EQ(noStop.size(), 1u);
  EXPECT_GT(noStop[0]->number("speed"), 25) << "km/h going past";
  EXPECT_TRUE(run.traced(" fault no-stop "));
  // The brake came only as the car slowed back in, long past the call: a slow reaction too.
  EXPECT_GT(runOut.reaction(), 1.5f);
  EXPECT_EQ(run.faults("slow-reaction").size(), 1u);
}

TEST(ThirdSeriesFaults, PullingOutWithACarComingIsPassOncoming) {
  LessonRun run(kPassingLevel);
  ASSERT_TRUE(run.start());
  Object& rider = run.inLevel("Cyclist");
  Object& oncoming = run.inLevel("Oncoming");
  const RoadUser& coming = *oncoming.get<RoadUser>();
  // Behind the rider, 10 m back at their pace, until the car coming is 110 m off.
  auto follow = [&](float x) {
    const float gap = rider.position().z - run.car().position().z;
    run.frameTowards(x, std::max(0.0f, 4.5f + 0.5f * (gap - 10)));
  };
  int i = 0;
  for (; i < 90 * 60 && !(coming.moving() && oncoming.position().z - run.car().position().z < 110); ++i) follow(2.0f);
  ASSERT_TRUE(coming.moving()) << "the car coming never set off";
  EXPECT_TRUE(run.faults("pass-oncoming").empty()) << "before pulling out";
  // Out over the centre line, still behind the rider, until the car coming has gone by.
  for (; i < 120 * 60 && oncoming.position().z > run.car().position().z - 5; ++i) follow(0.3f);
  for (int k = 0; k < 3 * 60; ++k) follow(2.0f);
  ASSERT_FALSE(run.car().get<CarController>()->failed());
  const auto faults = run.faults("pass-oncoming");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_LT(faults[0]->number("gap"), 60) << "m to the car coming";
  EXPECT_GT(faults[0]->number("gap"), 20) << "m to the car coming";
  EXPECT_TRUE(run.faults("pass-close").empty()) << "never beside the rider";
  EXPECT_TRUE(run.traced(" fault pass-oncoming "));
}

}  // namespace
}  // namespace kovel
