// People at a crossing's kerb: when they step out, and when drivers owe them the way. A crossing
// on the road's middle, one person waiting at its right kerb, and one car, placed and given a
// speed by hand (no physics), the way the crossing sees the cars coming.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "StepsFixture.h"
#include "driving/Crossing.h"
#include "driving/Pedestrian.h"
#include "platform/Physics.h"

namespace kovel {
namespace {

using nlohmann::json;
using test::DrivingWorld;

// The crossing runs across the road at z = 0; the person waits at x = 5 to walk to x = -5.
json scene(bool withLights) {
  json crossing = {{"type", "Crossing"}, {"fields", {{"width", 8}, {"depth", 3}}}};
  json objects = json::array();
  if (withLights) {
    crossing["fields"]["light"] = "Light";
    crossing["fields"]["walk"] = {"Walk"};
    objects.push_back({{"name", "Light"}, {"children", {{{"name", "Red"}, {"shown", false}}}}});
    objects.push_back({{"name", "Walk"}});
  }
  objects.push_back({{"name", "Crossing"}, {"scripts", {crossing}}});
  objects.push_back({{"name", "Kerb"}, {"position", {5, 0.9, 0}}});
  objects.push_back({{"name", "FarKerb"}, {"position", {-5, 0.9, 0}}});
  objects.push_back({{"name", "Person"},
                     {"position", {5.5, 0.9, 0}},
                     {"scripts", {{{"type", "Pedestrian"},
                                   {"fields", {{"points", {"Kerb", "FarKerb"}}, {"crossings", {"Crossing"}}}}}}}});
  objects.push_back({{"name", "Car"}, {"tag", "Car"}, {"position", {2, 0.6, -200}}, {"shape", "car"},
                     {"size", {1.8, 1.2, 4.2}}, {"body", {{"mass", 1200}}}});
  return {{"objects", objects}};
}

struct CrossingWorld : DrivingWorld {
  CrossingWorld() : DrivingWorld(1.0 / 60) {}
  Pedestrian& person() { return *at("Person").get<Pedestrian>(); }
  Crossing& crossing() { return *at("Crossing").get<Crossing>(); }
  // The car's centre `z`, its lane `x`, driving along +Z at `speed` m/s (negative: along -Z).
  void car(float x, float z, float speed) {
    Object& c = at("Car");
    c.setPosition(Vec3(x, 0.6f, z));
    c.setRotation(glm::angleAxis(speed < 0 ? 3.14159265f : 0.0f, Vec3(0, 1, 0)));
    c.get<Body>()->velocity = Vec3(0, 0, speed);
  }
  // Frames with the car held where it is, as if it were kept there.
  void hold(float x, float z, float speed, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      car(x, z, speed);
      frames(1);
    }
  }
};

struct CarCase {
  const char* what;
  float x, z, speed;
  bool stepsOut;
};

// A careful car stops from `speed` in 0.75 s of reaction and then at 4 m/s^2, 2 m short of the
// stripes (which begin 1.5 m before z = 0); its nose is 2.1 m ahead of its centre.
const CarCase kCars[] = {
    {"no car near", 2, -200, 0, true},
    {"a car 40 m off at 36 km/h, which can stop", 2, -40, 10, true},
    {"a car 18 m off at 36 km/h, which cannot", 2, -18, 10, false},
    {"a car 60 m off at 79 km/h, which cannot", 2, -60, 22, false},
    {"a car standing 6 m off", 2, -6, 0, true},
    {"a car standing on the stripes", 2, 0.5f, 0, false},
    {"a car past it, driving away", 2, 8, 10, true},
    {"a car coming the other way, 15 m off at 36 km/h", -2, 15, -10, false},
};

class CrossingCar : public testing::TestWithParam<CarCase> {};

TEST_P(CrossingCar, APersonStepsOntoTheZebraOnlyWhenTheCarCanStop) {
  const CarCase& c = GetParam();
  CrossingWorld w;
  ASSERT_TRUE(w.open(scene(false)));
  w.hold(c.x, c.z, c.speed, 1.0);  // 0.4 s to the kerb, then the rest to decide
  EXPECT_EQ(w.person().state() == Pedestrian::State::Crossing, c.stepsOut) << c.what;
  EXPECT_EQ(w.at("Person").position().x < 4.9f, c.stepsOut) << c.what;
  // Waiting at the kerb or walking over it, the zebra is owed the way.
  EXPECT_TRUE(w.crossing().owedTheWay()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cars, CrossingCar, testing::ValuesIn(kCars));

TEST(CrossingLights, PeopleGoOnTheFreshRedAndAreOwedTheWayOnlyOnTheRoad) {
  CrossingWorld w;
  ASSERT_TRUE(w.open(scene(true)));
  w.frames(60);
  // Green for the cars: the person waits, and a driver may go (nobody is on the road).
  EXPECT_EQ(w.person().state(), Pedestrian::State::Waiting);
  EXPECT_FALSE(w.crossing().owedTheWay());
  EXPECT_FALSE(w.at("Walk").shownSelf());
  // Red comes on: WALK, and the person crosses, owed the way until the far kerb.
  w.at("Light/Red").show();
  w.frames(2);
  EXPECT_TRUE(w.at("Walk").shownSelf());
  EXPECT_EQ(w.person().state(), Pedestrian::State::Crossing);
  EXPECT_TRUE(w.crossing().owedTheWay());
  w.frames(60 * 7);  // 10 m at 1.7 m/s: over, and waiting at the far kerb to come back
  EXPECT_NEAR(w.at("Person").position().x, -5, 0.01);
  EXPECT_EQ(w.person().state(), Pedestrian::State::Waiting);
  EXPECT_FALSE(w.crossing().owedTheWay());
  // WALK lasts only the first seconds of red, so nobody starts late.
  EXPECT_FALSE(w.at("Walk").shownSelf());
}

TEST(CrossingLights, NoWalkOnARedAlreadyLitNorPastACarThatCannotStop) {
  CrossingWorld w;
  ASSERT_TRUE(w.open(scene(true)));
  w.at("Light/Red").show();  // lit before the crossing saw it come on: no telling how long it has left
  w.frames(60);
  EXPECT_EQ(w.person().state(), Pedestrian::State::Waiting);
  w.at("Light/Red").hide();
  w.frames(1);
  // A fresh red, but a car running it too fast to stop: still waiting.
  w.at("Light/Red").show();
  w.hold(2, -25, 14, 1.0);
  EXPECT_EQ(w.person().state(), Pedestrian::State::Waiting);
}

}  // namespace
}  // namespace kovel
