// The car against the scene: trigger volumes it drives through, its wheels in a parking bay,
// walls it hits, and being hidden inside a trigger.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/PhysicsScene.h"

namespace kovel {
namespace {

using Events = std::vector<std::string>;

// The comma after the car is already in the text, so `extra` must hold at least one object and
// bring no comma of its own in front.
std::string scene(const std::string& extra) {
  return std::string(R"({"objects":[
    {"name":"Floor","position":[0,-0.5,0],"collider":{"size":[200,1,400]}},
    {"name":"Car","tag":"Player","position":[0,0.02,0],"collider":{"size":[1.8,1.3,4.2],"centre":[0,0.75,0]},
     "body":{"mass":1200},"car":{},"scripts":[{"type":"Contacts"}],"children":[
      {"name":"WheelFL","tag":"Wheel","position":[0.8,0.35,1.3],"collider":{"size":[0.3,0.7,0.7]}},
      {"name":"WheelFR","tag":"Wheel","position":[-0.8,0.35,1.3],"collider":{"size":[0.3,0.7,0.7]}},
      {"name":"WheelRL","tag":"Wheel","position":[0.8,0.35,-1.3],"collider":{"size":[0.3,0.7,0.7]}},
      {"name":"WheelRR","tag":"Wheel","position":[-0.8,0.35,-1.3],"collider":{"size":[0.3,0.7,0.7]}}]},)") +
         extra + "]}";
}

// Only what the named object's scripts were told.
Events of(const Events& all, const std::string& name) {
  // The space after the name keeps "Car" from matching a longer name, and matching at the start
  // leaves out lines where the object is only the other party. The order of events is kept.
  Events out;
  for (auto& e : all)
    if (e.rfind(name + " ", 0) == 0) out.push_back(e);
  return out;
}

// The input stays set after the call returns, so a later drive() has to replace it: the tests
// brake by passing throttle 0 and brake 1.
void drive(test::PhysicsScene& s, float throttle, float brake, double seconds) {
  DriveInput in;
  in.throttle = throttle;
  in.brake = brake;
  s.physics.setDriveInput(in);
  s.seconds(seconds);
}

TEST(VehicleTriggers, DrivingThroughATriggerGivesOneEntryAndOneExitAndTheWheelsKeepTheGround) {
  test::PhysicsScene s;
  // A flat trigger on the road, lower than the wheels' mounts: their rays meet its top first.
  ASSERT_TRUE(s.open(scene(R"({"name":"Gate","tag":"CompleteL1","position":[0,0.2,20],
                               "collider":{"size":[8,0.4,1.5],"trigger":true}})")));
  s.seconds(1);
  DriveInput in;
  in.throttle = 1;
  s.physics.setDriveInput(in);
  // Both start on the wrong side of the car's height near 0, so the first sample in the window
  // replaces them.
  float lowest = 1, highest = -1;
  bool passed = false;
  // One frame at a time, so that the height is sampled all the way over. The gate spans z 19.25 to
  // 20.75 and the car reaches 2.1 m either side of its centre, so 15 to 25 covers the whole
  // crossing.
  for (int i = 0; i < 6 * 60; ++i) {
    s.frames(1);
    float z = s.at("Car").position().z;
    if (z > 15 && z < 25) {
      lowest = std::min(lowest, s.at("Car").position().y);
      highest = std::max(highest, s.at("Car").position().y);
      passed = true;
    }
  }
  // Without a sample in the window the height checks below would compare the starting values and
  // mean nothing.
  ASSERT_TRUE(passed);
  EXPECT_GT(s.at("Car").position().z, 25.0f);
  EXPECT_EQ(of(s.events, "Car"), (Events{"Car enter Gate", "Car exit Gate"}));
  EXPECT_GT(lowest, -0.05f) << "the car does not sink over the trigger";
  // The gate's top is at 0.4 m, above the wheel centres at 0.35 m. Wheels that rode on it would
  // lift the car by more than these 5 cm.
  EXPECT_LT(highest - lowest, 0.05f);
}

TEST(VehicleTriggers, TheWheelsEnterAParkingBayOneByOne) {
  test::PhysicsScene s;
  ASSERT_TRUE(s.open(scene(R"({"name":"Bay","position":[0,0.5,7.5],"collider":{"size":[3,1,6],"trigger":true},
                               "scripts":[{"type":"Contacts"}]})")));
  s.seconds(1);
  drive(s, 0.6f, 0, 2.4);
  drive(s, 0, 1, 3);
  float z = s.at("Car").position().z;
  // The bay runs from z 4.5 to 10.5 and the wheels sit 1.3 m ahead of and behind the centre, so
  // all four are within its length only between 5.8 and 9.2.
  ASSERT_GT(z, 5.8f) << "the car stopped in the bay";
  ASSERT_LT(z, 9.2f);
  Events bay = of(s.events, "Bay");
  // Sorted because the test asks who entered and how often, not in which order. An exit or a
  // second entry would still make the lists differ.
  std::sort(bay.begin(), bay.end());
  EXPECT_EQ(bay, (Events{"Bay enter Car", "Bay enter WheelFL", "Bay enter WheelFR", "Bay enter WheelRL",
                         "Bay enter WheelRR"}));
  // The wheels are the car's own: they never touch its body.
  for (auto& e : s.events) EXPECT_EQ(e.find("collide"), std::string::npos) << e;
}

TEST(VehicleTriggers, HidingTheCarInsideATriggerTellsTheGameNothing) {
  test::PhysicsScene s;
  ASSERT_TRUE(s.open(scene(R"({"name":"Zone","position":[0,1,0],"collider":{"size":[10,3,10],"trigger":true},
                               "scripts":[{"type":"Contacts"}]})")));
  s.seconds(1);
  EXPECT_EQ(of(s.events, "Car"), (Events{"Car enter Zone"}));
  EXPECT_EQ(of(s.events, "Zone").size(), 5u) << "the car and its four wheels";
  // Cleared so that the check after hiding sees only what hiding caused: not even an exit may be
  // reported.
  s.events.clear();
  s.at("Car").hide();
  s.seconds(1);
  EXPECT_TRUE(s.events.empty());
  EXPECT_FALSE(s.physics.carState().present);
  s.at("Car").show();
  s.seconds(1);
  EXPECT_EQ(of(s.events, "Car"), (Events{"Car enter Zone"})) << "shown again, it is inside again";
  EXPECT_TRUE(s.physics.carState().present);
}

TEST(VehicleTriggers, HittingAWallIsOneCollisionOfTheCarsObject) {
  test::PhysicsScene s;
  ASSERT_TRUE(s.open(scene(R"({"name":"Wall","position":[0,1.5,15],"collider":{"size":[10,3,1]},
                               "scripts":[{"type":"Contacts"}]})")));
  s.seconds(1);
  // The car goes on pushing after it meets the wall, yet the long contact must be reported once to
  // each side, and under the car's name rather than a wheel's.
  drive(s, 1, 0, 4);
  drive(s, 0, 1, 2);
  EXPECT_EQ(of(s.events, "Car"), (Events{"Car collide Wall"}));
  EXPECT_EQ(of(s.events, "Wall"), (Events{"Wall collide Car"}));
  EXPECT_LT(s.at("Car").position().z, 15.0f) << "the wall stops it";
  EXPECT_GT((s.at("Car").rotation() * Vec3(0, 1, 0)).y, 0.95f);
}

}  // namespace
}  // namespace kovel
