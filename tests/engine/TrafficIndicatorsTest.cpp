// Traffic cars signal their turns: each car going through a junction on a lane that turns has
// its indicators on for that way. Busy free drive on the real physics, on both sides of the road.
#include <gtest/gtest.h>

#include <string>

#include "engine/FreeDriveRun.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

TEST(TrafficIndicators, CarsSignalTheWayTheyTurnAtJunctions) {
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "driving on the left" : "driving on the right");
    FreeDrive run;
    std::string error;
    ASSERT_TRUE(run.session.command(std::string("set DriveOnLeft int ") + (left ? "1" : "0"), error)) << error;
    ASSERT_TRUE(run.open());
    ASSERT_TRUE(run.startEngine());
    const RoadGraph& graph = run.traffic().graph();
    int turns = 0;
    for (int frame = 0; frame < 90 * 60; ++frame) {
      run.session.frames(1);
      if (frame % 6) continue;
      for (int i = 0; i < Traffic::kCarsFor[2]; ++i) {
        Object& car = run.car(i);
        if (!car.shown()) continue;
        const Vec2 p(car.position().x, car.position().z);
        const Vec3 f3 = car.rotation() * Vec3(0, 0, 1);
        for (const auto& lane : graph.lanes) {
          if (lane.junction < 0 || lane.turn() == Signal::Off) continue;
          float off = 0;
          const float s = lane.project(p, &off);
          Vec2 dir;
          lane.at(s, &dir);
          // In the middle third of the lane, going its way.
          if (off > 0.6f || s < lane.length() / 3 || s > lane.length() * 2 / 3 || glm::dot(dir, Vec2(f3.x, f3.z)) < 0.9f)
            continue;
          // Turning its way: not on a lane of another way that passes close by.
          const auto* cc = car.get<CarController>();
          if (cc->taken().steer * (lane.turn() == Signal::Right ? 1 : -1) < 0.15f) continue;
          EXPECT_EQ(cc->indicators.signal(), lane.turn()) << "car " << i << " on " << lane.name;
          ++turns;
        }
      }
    }
    EXPECT_GT(turns, 20) << "cars seen turning";
  }
}

}  // namespace
}  // namespace kovel
