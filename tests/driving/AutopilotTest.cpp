// The autopilot's answers on a straight road with no physics: the car is placed, the answer
// read. It sets off on an open road, steers back to its lane, stops at the route's end and at a
// red light facing it and at a green it did not see come on (it may end at any moment), goes
// at one it saw come on, waits at a give-way point while a car moves near it, not for a parked
// one, waits short of a stop zone while a car standing ahead leaves no room to stop in it, and
// standing beside its lane does not drive on into a cone. (Whole levels on the real physics:
// tests/engine/AutopilotDriveTest.cpp.)
#include <gtest/gtest.h>

#include "StepsFixture.h"
#include "driving/Autopilot.h"

namespace kovel {
namespace {

using nlohmann::json;

// A road along +Z from z = 0 to 100 with a stop zone from z = 17 to 23, a give-way point at 40,
// a light at 70 facing the car (its lamps set by each case), a cone at 82.5 beside the lane's
// middle, another car beside the road at the give-way point, and one standing in the lane where a
// case puts it.
const char* kRoad = R"({"objects": [
  {"name": "Levels", "children": [{"name": "Level0", "children": [
    {"name": "Route", "children": [
      {"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [0, 0, 100]},
      {"name": "GiveWay0", "position": [0, 0, 40]}]},
    {"name": "Other", "position": [12, 0.6, 40], "rotation": [0, 270, 0], "shape": "car", "size": [1.8, 1.2, 4.2]},
    {"name": "StopZone", "tag": "Stop", "position": [0, 1.5, 20], "collider": {"size": [8, 3, 6], "trigger": true}},
    {"name": "Ahead", "position": [0, 0.6, 26], "shape": "car", "size": [1.8, 1.2, 4.2],
     "collider": {"size": [1.8, 1.2, 4.2]}},
    {"name": "Cone", "tag": "healthdown", "position": [1.5, 0.4, 82.5], "shape": "cylinder",
     "size": [0.45, 0.8, 0.45], "collider": {"size": [0.6, 0.8, 0.6], "trigger": true}},
    {"name": "Light", "position": [5, 2.3, 70], "rotation": [0, 180, 0],
     "children": [{"name": "Red"}, {"name": "Yellow"}, {"name": "Green"}],
     "scripts": [{"type": "lIGHTS", "fields": {"Red": "Levels/Level0/Light/Red",
       "Yellow": "Levels/Level0/Light/Yellow", "Green": "Levels/Level0/Light/Green"}}]}]}]},
  {"name": "PlayerCar", "tag": "Player", "position": [0, 0.6, 5], "shape": "car", "size": [1.8, 1.2, 4.2],
   "collider": {"size": [1.8, 1.2, 4.2]}, "body": {"mass": 1200}, "car": {}}
]})";

struct Case {
  const char* what;
  const char* lit;
  Vec3 car;          // where the car stands, at rest, facing +Z
  float otherMoves;  // m per frame the other car drives towards the road
  bool goes;         // throttle, no brake
  int steer;         // the sign of the steering: -1 left, 1 right, 0 straight
  float ahead = 0;   // z of the car standing in the lane; 0: none
  const char* before = nullptr;  // the lamp lit in the first frames, before `lit`
};

TEST(Autopilot, AnswersWhatItSees) {
  const Case cases[] = {
      {"an open road", "Green", {0, 0.6, 5}, 0, true, 0},
      {"right of its lane", "Green", {1.5, 0.6, 5}, 0, true, -1},
      {"left of its lane", "Green", {-1.5, 0.6, 5}, 0, true, 1},
      {"at the route's end", "Green", {0, 0.6, 99.8}, 0, false, 0},
      {"a red light ahead", "Red", {0, 0.6, 66}, 0, false, 0},
      {"a green seen coming on ahead", "Green", {0, 0.6, 66}, 0, true, 0, 0, "Yellow"},
      {"a green not seen coming on ahead", "Green", {0, 0.6, 66}, 0, false, 0},
      {"a moving car at the give-way", "Green", {0, 0.6, 39.5}, 0.2f, false, 0},
      {"a parked car at the give-way", "Green", {0, 0.6, 39.5}, 0, true, 0},
      {"a car standing just past a stop zone", "Green", {0, 0.6, 13.5}, 0, false, 0, 26},
      {"a car standing well past a stop zone", "Green", {0, 0.6, 13.5}, 0, true, 0, 32},
      {"standing beside its lane with a cone just ahead", "Green", {1.5, 0.6, 80}, 0, false, 0},
  };
  for (const Case& c : cases) {
    test::DrivingWorld w(1.0 / 60);
    ASSERT_TRUE(w.open(json::parse(kRoad))) << c.what;
    w.at("Levels/Level0").show();
    w.at("PlayerCar").setPosition(c.car);
    Object& other = w.at("Levels/Level0/Other");
    Object& ahead = w.at("Levels/Level0/Ahead");
    ahead.setShown(c.ahead > 0);
    ahead.setPosition({0, 0.6f, c.ahead});
    Autopilot pilot;
    Autopilot::Answer a;
    for (int frame = 0; frame < 10; ++frame) {
      // The lamps as the case has them, not as the light's own cycle would.
      w.at("Levels/Level0/Light").get<Script>()->stopAllSequences();
      for (const char* lamp : {"Red", "Yellow", "Green"}) {
        Object& o = w.at(std::string("Levels/Level0/Light/") + lamp);
        o.setShown(std::string(lamp) == (c.before && frame < 5 ? c.before : c.lit));
      }
      other.setPosition(other.position() - Vec3(c.otherMoves, 0, 0));
      w.frames(1);
      a = pilot.drive(w.world(), 1.0f / 60);
    }
    EXPECT_EQ(a.controls.throttle > 0 && a.controls.brake == 0, c.goes) << c.what;
    EXPECT_EQ(a.controls.brake > 0, !c.goes) << c.what;
    int steer = a.controls.steer > 0.01f ? 1 : a.controls.steer < -0.01f ? -1 : 0;
    EXPECT_EQ(steer, c.steer) << c.what << ": steer " << a.controls.steer;
    EXPECT_TRUE(w.errors().empty()) << c.what;
  }
}

}  // namespace
}  // namespace kovel
