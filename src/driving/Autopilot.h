#pragma once
// A careful driver for the player's car. It reads what a player sees (the road's route, the
// car's place and speed, the lamps of traffic lights, the prompts, other cars) and answers with
// what a player has: the pedals, the wheel and the on-screen BRAKE button. It follows the
// level's route in its lane at a speed suited to the bends ahead, stops inside a stop zone and
// waits for GO, stops at a red light, gives way where it must, and stops at the route's end
// (past the finish, or in the bay).
#include <unordered_map>
#include <vector>

#include "driving/DriveControl.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace kovel {

class Object;
class World;

// The way a level is driven: the points of its "Route" child on the ground plane (x, z), in
// order ("P0", "P1", ...). A loop's last point is its first. Empty if the level has none.
std::vector<Vec2> levelRoute(const Object& level);
// Where the route meets traffic it gives way to (the route's "GiveWay..." children).
std::vector<Vec2> levelGiveWays(const Object& level);

class Autopilot {
 public:
  struct Answer {
    DriverControls controls;
    bool pressBrakeButton = false;  // the on-screen BRAKE, which the stop and give-way rules ask for
  };
  // This frame's answer; `dt` is the frame's game time in seconds.
  Answer drive(World& world, float dt);

 private:
  struct Track;
  enum class Hold { None, StopZone, GiveWay };
  void reset();
  bool findTrack(World& world);

  const void* scene_ = nullptr;  // the scene the route was read from
  Object* car_ = nullptr;
  Object* level_ = nullptr;
  std::vector<Vec2> route_;
  std::vector<float> along_;  // arc length at each point, metres
  bool loop_ = false;
  std::size_t segment_ = 0;  // the segment the car is on
  // The stop or give-way the car is held at, how long it has stood there, and the zones already
  // done (by object).
  Hold hold_ = Hold::None;
  const Object* holdAt_ = nullptr;
  float stood_ = 0;
  bool pressed_ = false;
  std::vector<const Object*> done_;
  // Other cars as last seen (x, z), to tell which are moving.
  std::unordered_map<ObjectId, Vec2> seen_;
};

}  // namespace kovel
