// Busy free drive headless on the real physics: every traffic car keeps within the speed limit
// of the road it is on (in km/h and in mph, as either kind of sign says), the 30 past the school
// included, and the player's car on the autopilot too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "driving/SpeedLimit.h"
#include "engine/FreeDriveRun.h"
#include "platform/Physics.h"

namespace kovel {
namespace {

TEST(TrafficLimits, EveryCarKeepsWithinTheLimitOfItsRoad) {
  FreeDrive run;
  ASSERT_TRUE(run.open());
  ASSERT_TRUE(run.startEngine());
  const SpeedZones zones(run.traffic().graph());
  std::map<const Object*, int> held;  // each car's limit, kept through junctions
  std::map<int, float> fastest;      // by limit, the fastest share of it driven
  const double started = run.gameTime();
  std::vector<Object*> cars;
  for (int i = 0; i < 20; ++i) cars.push_back(&run.car(i));
  cars.push_back(run.session.world().find("PlayerCar"));
  while (run.gameTime() - started < 240) {
    run.session.frames(6);
    for (Object* car : cars) {
      if (!car->shown()) {
        held.erase(car);
        continue;
      }
      const Body* b = car->get<Body>();
      const Vec2 v(b->velocity.x, b->velocity.z);
      const float speed = glm::length(v);
      const Vec3 f = car->rotation() * Vec3(0, 0, 1);
      if (const int l = zones.limitAt({car->position().x, car->position().z}, glm::normalize(Vec2(f.x, f.z)))) held[car] = l;
      auto it = held.find(car);
      if (it == held.end()) continue;
      float& most = fastest[it->second];
      most = std::max(most, speed / lowerLimit(it->second));
      EXPECT_LE(speed, lowerLimit(it->second) * 1.02f)
          << car->name() << " at " << speed * 3.6f << " km/h under " << it->second << " km/h, at "
          << run.gameTime() << " s";
    }
    if (HasFailure()) break;
  }
  for (auto [limit, share] : fastest) std::printf("under %d km/h: at most %.2f of it\n", limit, share);
  for (int limit : {30, 40, 50}) EXPECT_GT(fastest[limit], 0.5f) << "cars drove the " << limit << " roads";
}

}  // namespace
}  // namespace kovel
