// When a space counts the car parked in it: all four wheels inside its lines, straight within
// 10 degrees, facing the way it asks (a bay reversed into faces the road), and standing still for
// its hold. The car is placed by hand (no physics), as the space sees it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "StepsFixture.h"
#include "driving/Manoeuvre.h"
#include "platform/Physics.h"

namespace kovel {
namespace {

using nlohmann::json;

// A bay beside the road at (8.3, 50), its line across the road, a car backed in faces -x.
json scene() {
  json wheels = json::array();
  for (int i = 0; i < 4; ++i)
    wheels.push_back({{"name", "Wheel" + std::to_string(i)}, {"tag", "Wheel"},
                      {"position", {i % 2 ? 0.8 : -0.8, -0.3, i < 2 ? 1.35 : -1.35}}});
  json objects = json::array();
  objects.push_back({{"name", "Bay"},
                     {"position", {8.3, 0.02, 50}},
                     {"rotation", {0, 270, 0}},
                     {"scripts", {{{"type", "Manoeuvre"},
                                   {"fields", {{"width", 3}, {"length", 5.6}, {"done", "Bay/Done"}}}}}},
                     {"children", {{{"name", "Done"}, {"shown", false}}}}});
  objects.push_back({{"name", "Car"}, {"tag", "Player"}, {"position", {2, 0.6, 30}}, {"shape", "car"},
                     {"size", {1.8, 1.2, 4.2}}, {"body", {{"mass", 1200}}}, {"car", json::object()},
                     {"children", wheels}});
  return {{"objects", objects}};
}

struct Pose {
  const char* what;
  float x, z, yaw;  // the car's middle and heading (degrees)
  float speed;      // m/s along its heading
  bool parked;
};

const Pose kPoses[] = {
    {"backed in, straight, standing", 8.3f, 50, 270, 0, true},
    {"backed in, 8 degrees askew", 8.3f, 50, 278, 0, true},
    {"backed in, 12 degrees askew", 8.3f, 50, 282, 0, false},
    {"driven in forwards", 8.3f, 50, 90, 0, false},
    {"a wheel over the side line", 8.3f, 51.0f, 270, 0, false},
    {"short of the back: the front wheels out on the aisle", 6.5f, 50, 270, 0, false},
    {"still creeping back", 8.3f, 50, 270, -0.5f, false},
};

TEST(ManoeuvreSpace, CountsTheCarParkedOnlyInsideStraightFacingOutAndStill) {
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(p.what);
    test::DrivingWorld w(1.0 / 60);
    ASSERT_TRUE(w.open(scene()));
    Object& car = w.at("Car");
    for (int i = 0; i < 3 * 60; ++i) {  // twice the hold
      const Quat turn = glm::angleAxis(glm::radians(p.yaw), Vec3(0, 1, 0));
      car.setPosition(Vec3(p.x, 0.6f, p.z));
      car.setRotation(turn);
      car.get<Body>()->velocity = turn * Vec3(0, 0, p.speed);
      w.frames(1);
    }
    EXPECT_EQ(w.at("Bay").get<Manoeuvre>()->parked(), p.parked);
    EXPECT_EQ(w.at("Bay/Done").shown(), p.parked);
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
  }
}

}  // namespace
}  // namespace kovel
