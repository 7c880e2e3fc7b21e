#pragma once
// A careful driver for the player's car. It reads what a player sees (the road's route, the
// car's place and speed, the lamps of traffic lights, the prompts, other cars) and answers with
// what a player has: the pedals, the wheel and the on-screen BRAKE button. It follows the
// level's route in its lane at a speed suited to the bends ahead, stops inside a stop zone and
// waits for GO, stops at a red light, gives way where it must, keeps its distance to the car
// ahead (and, queued before a stop zone, waits short of it until there is room to stop inside),
// and stops at the route's end (past the finish, or in the bay). Where the level has spaces to
// park in by a manoeuvre, it reverses into each on the way (AutopilotManoeuvre.h). It puts the indicators on a
// little before each turn of its route (round a roundabout, before its way off), and puts them
// off by hand past a turn too gentle for the car to cancel them.
//
// Taking over a car that has left its route (crashed into the scenery, on a detour, reversed,
// askew on the verge) it recovers as a person does: off the road it waits for BACK TO THE ROAD
// and takes it once no car is coming to where it puts the car; on the road it finds the nearest
// point of its route ahead of where the car left it, reverses out where it cannot drive on
// towards it (a car or a cone in the way) or is stuck, and creeps back into its lane once no car is coming; stuck for good,
// it keeps asking for power until the way back is offered.
//
// What it looks at is gathered once when a level starts (the route, the stop zones, the lights,
// the cars); each frame reads only what may have changed: the lamps, what is shown, and where
// the cars are.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "driving/AutopilotManoeuvre.h"
#include "driving/DriveControl.h"
#include "driving/Guidance.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace kovel {

class World;
class CarController;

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
    bool pressWayBack = false;      // BACK TO THE ROAD
    std::optional<Signal> indicate;  // the stalk moved now (none: left as it is)
  };
  // This frame's answer; `dt` is the frame's game time in seconds.
  Answer drive(World& world, float dt);

 private:
  struct Track;
  struct Frame;
  enum class Hold { None, StopZone, GiveWay };
  // Finding the way back to the route: not needed; standing for BACK TO THE ROAD; creeping
  // forwards or reversing towards the lane; asking for power where it is stuck for good, so
  // that the way back is offered.
  enum class Recover { None, Wait, Forward, Reverse, Push };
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
    float greenFor = -1;     // s since green came on, or -1 where it was not seen coming on
    bool yellowLast = false;  // yellow lit in the last frame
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
  struct CrossingAt {
    ObjectId id;
    float at, off;  // metres along the route of its middle, and from the route
  };

  void reset();
  bool findTrack(World& world);
  void gather(World& world);
  Object* placed(World& world, Placed& p, bool& moved);
  // Metres along the route of `at` seen from `s`: on round a loop for what lies behind the car.
  float onward(float at, float s) const;
  Zone* stopZoneAt(float s, bool go);
  // The steps of a frame's driving, in order.
  void locate(Frame& f);
  void noticeLost(World& world, const Frame& f, const CarController* cc);
  void watchCars(World& world, Frame& f, float dt);
  bool trafficNear(Vec2 at) const;  // a moving car within kGiveWayReach
  void watchGiveWays(Frame& f);
  void watchZones(World& world, Frame& f);
  void watchLights(World& world, Frame& f, float dt);
  void watchCrossings(World& world, Frame& f);
  void holdAtStops(World& world, const Frame& f, float dt, Answer& out);
  // The examiner's call to stop at once (AutopilotEmergency.cpp): full brake, the wheel straight.
  void emergencyStop(World& world, Answer& out) const;
  // A slow cyclist ahead (AutopilotPassing.cpp): followed at a distance (`followAt`, metres
  // along the route, huge for none) until the line is broken and no car comes, then passed wide
  // (`shift`, metres aside from the lane's middle that the car aims).
  struct Pass {
    float followAt = 1e9f;
    Vec2 shift{0};
  };
  Pass planPass(World& world, float s, Vec2 pos);
  void signalTurns(const Frame& f, Answer& out);
  // The fastest the speed limits let the car go now (m/s; huge where the level has none);
  // `ahead(d, &dir)` is the route's point `d` metres ahead and its direction.
  float keepToLimits(const std::function<Vec2(float, Vec2*)>& ahead) const;
  // Whether a parking manoeuvre has the car this frame (its answer written into `out`).
  bool manoeuvre(World& world, const Frame& f, const CarController* cc, float dt, Answer& out);
  // Signals out before pulling away, where the car's fault log keeps the signalling rules
  // (AutopilotPullAway.cpp); `s` is where along the route the car is, `speed` its speed (m/s).
  void signalPullAway(World& world, float s, float speed, Answer& out);
  // This frame's answer while the car finds its way back to its route; `s` is where along it
  // the car is, `offRoute` how far from it, `stopsAllow` the speed (m/s) the stops ahead allow.
  // Whether a cone stands in the way of the car at `pos` driving towards `way` (unit), within a
  // few metres.
  bool coneIn(World& world, Vec2 pos, Vec2 way) const;
  // Whether the place the way back puts the car is clear of cars coming to it.
  bool wayBackClear() const;
  Answer recover(World& world, float s, float offRoute, Vec2 pos, Vec2 forward, float speed, float dt,
                 float stopsAllow);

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
  std::vector<ObjectId> cones_;
  std::vector<Car> cars_;
  std::vector<GiveWay> giveWays_;
  std::vector<CrossingAt> crossings_;
  std::vector<ObjectId> runOuts_;  // the level's emergency stops
  std::vector<ObjectId> roadUsers_;  // its cyclists and the cars that come the other way
  ObjectId passing_ = 0;             // the cyclist being passed
  // The stop or give-way the car is held at (a zone by id, or 0 for a give-way point), and how
  // long it has stood there.
  Hold hold_ = Hold::None;
  ObjectId holdAt_ = 0;
  float stood_ = 0;
  bool pressed_ = false;
  std::vector<Vec2> moving_;  // this frame's moving cars, kept for its storage
  std::vector<Vec2> movingVelocity_;  // and their velocities (m/s), in the same order
  std::vector<Vec2> standing_;  // and the others
  bool carsNew_ = false;  // a car shown this frame was not in the last: its motion is not yet known
  RouteLine line_;
  std::vector<RoadPiece> roads_;  // the level's drivable surface
  ObjectId wayBack_ = 0;          // the BACK TO THE ROAD button
  bool relocate_ = true;          // where along the route the car is, to be found again
  Recover recover_ = Recover::None;
  float recoverFor_ = 0;  // s in this step of the recovery
  float stuckFor_ = 0;    // s asking for power without moving
  float lostFor_ = 0;     // s away from the route
  int turns_ = 0;         // changes between forwards and reverse
  std::vector<SignalledTurn> routeTurns_;  // where the route turns, to signal before
  int signalled_ = -1;                 // the last of them signalled
  bool cancelled_ = false;             // and its signal put off by hand after it
  ManoeuvrePlanner manoeuvres_;        // the level's parking manoeuvres
  enum class PullAway { Before, Signalled, Done };
  PullAway pullAway_ = PullAway::Before;  // the signal out from the kerb at the start
  float pulledFrom_ = 0;                  // m along the route where it was given
};

}  // namespace kovel
