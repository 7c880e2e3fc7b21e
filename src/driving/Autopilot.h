#pragma once
// A careful driver for the player's car. It reads what a player sees (the road's route, the
// car's place and speed, the lamps of traffic lights, the prompts, other cars) and answers with
// what a player has: the pedals, the wheel and the on-screen BRAKE button. It follows the
// level's route in its lane at a speed suited to the bends ahead, stops inside a stop zone and
// waits for GO, stops at a red light, gives way where it must, keeps its distance to the car
// ahead (and, queued before a stop zone, waits short of it until there is room to stop inside),
// and stops at the route's end (past the finish, or in the bay).
//
// What it looks at is gathered once when a level starts (the route, the stop zones, the lights,
// the cars); each frame reads only what may have changed: the lamps, what is shown, and where
// the cars are.
#include <cstdint>
#include <vector>

#include "driving/DriveControl.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace kovel {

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
  // Where along the route a fixed thing of the level lies, worked out again only when it moves.
  struct Placed {
    ObjectId id = 0;
    std::uint64_t stamp = ~std::uint64_t(0);
    float at = 0;   // metres along the route of its nearest point
    float off = 0;  // metres from the route
  };
  // A stop zone (tag "Stop") or a health box (a give-way that wants the BRAKE), a trigger volume.
  struct Zone : Placed {
    Hold kind = Hold::StopZone;
    float half = 0;        // metres from its middle to its edge, along the route
    bool live = false;     // shown, its volume on, in this frame
    bool done = false;     // stopped in and left behind, this lap
    bool entered = false;  // the car is in it, nose or tail
    bool staleGo = false;  // the GO shown as the car came in, not yet gone
    bool goSeen = false;   // a GO of its own was shown with the car's centre inside
  };
  struct Light : Placed {
    ObjectId red = 0, yellow = 0;
    Vec2 faces{0, 1};
  };
  struct Car {
    ObjectId id = 0;
    bool inLevel = false;  // under the level: one the car keeps its distance to
    bool seenLast = false;
    Vec2 last{0};  // where it was in the last frame it was shown
  };
  struct GiveWay {
    Vec2 p;
    float at, off;
  };

  void reset();
  bool findTrack(World& world);
  void gather(World& world);
  Object* placed(World& world, Placed& p, bool& moved);
  // Metres along the route of `at` seen from `s`: on round a loop for what lies behind the car.
  float onward(float at, float s) const;
  Zone* stopZoneAt(float s, bool go);

  const void* scene_ = nullptr;  // the scene the route was read from
  Object* car_ = nullptr;
  Object* level_ = nullptr;
  ObjectId controller_ = 0;  // the level controller, whose GO prompt ends a stop
  std::vector<Vec2> route_;
  std::vector<float> along_;  // arc length at each point, metres
  bool loop_ = false;
  std::size_t segment_ = 0;  // the segment the car is on
  std::vector<Zone> zones_;
  std::vector<Light> lights_;
  std::vector<Car> cars_;
  std::vector<GiveWay> giveWays_;
  // The stop or give-way the car is held at (a zone by id, or 0 for a give-way point), and how
  // long it has stood there.
  Hold hold_ = Hold::None;
  ObjectId holdAt_ = 0;
  float stood_ = 0;
  bool pressed_ = false;
  std::vector<Vec2> moving_;  // this frame's moving cars, kept for its storage
};

}  // namespace kovel
