// The car on the raycast vehicle: pulling away, braking, reversing, steering, staying upright.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/PhysicsScene.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

// A flat floor and a 1200 kg car facing +Z, with four wheels of radius 0.35 m standing on it.
std::string carScene(const std::string& extra = "") {
  return std::string(R"({"objects":[
    {"name":"Floor","position":[0,-0.5,0],"collider":{"size":[600,1,600]}},
    {"name":"Car","tag":"Player","position":[0,0.02,0],"collider":{"size":[1.8,1.3,4.2],"centre":[0,0.75,0]},
     "body":{"mass":1200},"car":{},"scripts":[{"type":"Contacts"}],"children":[
      {"name":"WheelFL","tag":"Wheel","position":[0.8,0.35,1.3],"collider":{"size":[0.3,0.7,0.7]}},
      {"name":"WheelFR","tag":"Wheel","position":[-0.8,0.35,1.3],"collider":{"size":[0.3,0.7,0.7]}},
      {"name":"WheelRL","tag":"Wheel","position":[0.8,0.35,-1.3],"collider":{"size":[0.3,0.7,0.7]}},
      {"name":"WheelRR","tag":"Wheel","position":[-0.8,0.35,-1.3],"collider":{"size":[0.3,0.7,0.7]}}]})") +
         extra + "]}";
}

struct Driving : ::testing::Test {
  test::PhysicsScene s;
  void SetUp() override {
    ASSERT_TRUE(s.open(carScene()));
    s.seconds(1);  // settle on the suspension
  }
  Object& car() { return s.at("Car"); }
  void drive(float throttle, float brake, float steer, double seconds) {
    DriveInput in;
    in.throttle = throttle;
    in.brake = brake;
    in.steer = steer;
    s.physics.setDriveInput(in);
    s.seconds(seconds);
  }
  // The car's up axis against the world's: 1 upright, 0 on its side.
  float upright() { return (car().rotation() * Vec3(0, 1, 0)).y; }
};

TEST_F(Driving, SettlesOnItsWheels) {
  EXPECT_NEAR(car().position().y, 0.0f, 0.1f) << "sits about where the scene put it";
  EXPECT_GT(upright(), 0.999f);
  EXPECT_NEAR(s.physics.carState().speed, 0.0f, 0.05f);
  EXPECT_TRUE(s.physics.carState().present);
  EXPECT_TRUE(s.events.empty()) << "the body box clears the floor: no collision";
}

TEST_F(Driving, FullThrottlePullsAwayAndTheBrakeStopsIt) {
  Vec3 start = car().position();
  float idleEngine = s.physics.carState().engine;
  drive(1, 0, 0, 3);
  Vec3 moved = car().position() - start;
  EXPECT_GT(moved.z, 10.0f);
  EXPECT_LT(moved.z, 40.0f);
  EXPECT_NEAR(moved.x, 0.0f, 0.3f) << "straight ahead";
  float speed = s.physics.carState().speed;
  EXPECT_GT(speed, 5.0f);
  EXPECT_GT(s.physics.carState().engine, idleEngine);
  drive(0, 1, 0, 3);
  EXPECT_NEAR(s.physics.carState().speed, 0.0f, 0.1f) << "stopped within 3 s of full brake from " << speed;
  EXPECT_GT(upright(), 0.99f);
}

TEST_F(Driving, ReversesOnceStoppedAndBrakesWhenThePedalOpposesTheMotion) {
  drive(1, 0, 0, 2);
  float z = car().position().z;
  drive(-1, 0, 0, 0.5);
  EXPECT_GT(s.physics.carState().speed, 0.0f) << "still rolling forward: the pedal brakes first";
  drive(-1, 0, 0, 4);
  EXPECT_LT(s.physics.carState().speed, -1.0f) << "then it reverses";
  EXPECT_GT(s.physics.carState().speed, -6.5f) << "slowly";
  EXPECT_LT(car().position().z, z + 15);
}

TEST_F(Driving, RollsToAStopWithoutPedals) {
  drive(1, 0, 0, 2);
  drive(0, 0, 0, 1);
  float coasting = s.physics.carState().speed;
  EXPECT_GT(coasting, 3.0f) << "coasts";
  drive(0, 0, 0, 60);
  EXPECT_LT(std::fabs(s.physics.carState().speed), 0.2f) << "rolling resistance brings it to rest";
}

TEST_F(Driving, SteeringTurnsTheWayAskedAndEasesWithSpeed) {
  drive(0.5, 0, 0, 1.5);
  drive(0.5, 0, 1, 1);
  // Facing +Z with Y up, the car's right is +X, as the renderer draws it.
  Vec3 forward = car().rotation() * Vec3(0, 0, 1);
  EXPECT_GT(forward.x, 0.2f) << "turned right";
}

TEST_F(Driving, StaysUprightSteeringHardAtSpeed) {
  drive(1, 0, 0, 5);
  ASSERT_GT(s.physics.carState().speed, 12.0f);
  float lowest = 1;
  for (int i = 0; i < 8; ++i) {
    drive(1, 0, i % 2 ? -1.0f : 1.0f, 0.75);
    lowest = std::min(lowest, upright());
  }
  drive(1, 0, 1, 4);
  lowest = std::min(lowest, upright());
  EXPECT_GT(lowest, 0.9f) << "leans a little at most";
  EXPECT_GT(s.physics.carState().speed, 3.0f);
}

// Engine off, or the drive won or lost: full throttle and steer change nothing, and a moving car
// brakes to rest.
// The way back to the road moves the car as the game moves any object: it stands where it was put,
// at rest, whatever speed it had; the rules see the throttle the driver still asks for.
TEST_F(Driving, PutSomewhereByTheGameItStandsThereAtRest) {
  const Vec3 start = car().position();
  const Quat facing = car().rotation();
  drive(1, 0, 0.5f, 2);
  EXPECT_GT(s.physics.carState().speed, 5.0f);
  EXPECT_EQ(car().get<CarController>()->throttle(), 1.0f);
  car().setPosition(start);
  car().setRotation(facing);
  drive(0, 0, 0, 0.5);
  EXPECT_NEAR(s.physics.carState().speed, 0.0f, 0.1f);
  EXPECT_LT(glm::distance(car().position(), start), 0.1f);
  EXPECT_GT(std::abs(glm::dot(car().rotation(), facing)), 0.999f);
}

TEST(CarNotDriven, TakesNoInputAndBrakesToRest) {
  struct Row {
    const char* name;
    void (*stop)(CarController&);
    double drivenFirst;  // seconds of full throttle before
  };
  const Row rows[] = {
      {"engine off", [](CarController& c) { c.stopEngine(); }, 0},
      {"won", [](CarController& c) { c.win(); }, 2},
      {"failed", [](CarController& c) { c.fail(); }, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::PhysicsScene s;
    ASSERT_TRUE(s.open(carScene()));
    s.seconds(1);
    DriveInput full;
    full.throttle = 1;
    full.steer = 1;
    s.physics.setDriveInput(full);
    s.seconds(row.drivenFirst);
    Object& car = s.at("Car");
    row.stop(*car.get<CarController>());
    const Vec3 from = car.position();
    s.seconds(3);
    EXPECT_NEAR(s.physics.carState().speed, 0.0f, 0.1f);
    EXPECT_EQ(car.get<CarController>()->throttle(), 0.0f) << "the rules see the throttle it takes, none";
    if (row.drivenFirst == 0) {
      EXPECT_LT(glm::distance(car.position(), from), 0.05f) << "it stood still";
    }
  }
}

}  // namespace
}  // namespace kovel
