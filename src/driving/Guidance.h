#pragma once
// The arithmetic behind the driving scene's guidance: which target of the route comes next, where
// it shows on the radar, whether the car stands on a road piece, when the way back is offered,
// and the speed as the player reads it. Pure functions of their arguments, so that they can be
// tested apart from the scene.
#include <string>
#include <vector>

#include "platform/Indicators.h"
#include "platform/Math.h"

namespace kovel {

// How many of the route's targets (in driving order) are passed once the car is at `car`:
// `passed` so far, or more where the car is within `reach` metres (on the ground) of a later
// target. Never fewer: a target is not taken back by driving on.
std::size_t targetsPassed(const std::vector<Vec3>& targets, std::size_t passed, Vec3 car, float reach);

// Where a target shows on a heading-up radar centred on the car: reference pixels right of and
// above the radar's centre, `pixelsPerMetre` to scale, held inside a square of half-side `edge`
// so that a far target sits on the edge in its direction. `forward` is the car's forward axis.
Vec2 radarSpot(Vec3 car, Vec3 forward, Vec3 target, float pixelsPerMetre, float edge);

// A road piece's footprint on the ground: its centre, its rotation and half its size (metres).
struct RoadPiece {
  Vec3 centre{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec2 half{0.0f};  // across (x) and along (z); a disc's radius is half.x
  bool disc = false;
};
// Whether the point stands on one of the pieces, `margin` metres of verge included.
bool onRoad(const std::vector<RoadPiece>& pieces, Vec3 point, float margin);

// Offers the way back once the car has been off the road, or stuck (the driver asks for power and
// it does not move), for `holdSeconds` without a break; any moment on the road and moving starts
// the count again. Standing on the road with the pedals let go neither counts nor breaks it, so
// that a stuck driver who lets go of the pedal to ask for the way back still finds it offered.
class WayBackWatch {
 public:
  explicit WayBackWatch(float holdSeconds) : hold_(holdSeconds) {}
  // One frame of `dt` seconds; `standing`, the car is not getting anywhere (see `stuck`).
  // Returns whether the way back is offered now.
  bool update(float dt, bool offRoad, bool stuck, bool standing);
  // To a millisecond: frame times summed do not land on the hold exactly.
  bool offered() const { return seconds_ + 1e-3f >= hold_; }
  void reset() { seconds_ = 0; }

 private:
  float hold_;
  float seconds_ = 0;
};

// A level's route on the ground plane, measured along its length: where along it (metres) the
// car is, and the point and direction of travel at a distance along it. A loop's last point is
// its first, and distances along it wrap.
class RouteLine {
 public:
  RouteLine() = default;
  explicit RouteLine(std::vector<Vec2> points);
  bool empty() const { return along_.empty() || along_.back() <= 0; }
  float length() const { return along_.empty() ? 0 : along_.back(); }
  bool loop() const { return loop_; }
  // The point `s` metres along (wrapped round a loop, else held at the ends); `dir`, the unit
  // direction of travel there.
  Vec2 at(float s, Vec2* dir = nullptr) const;
  // The nearest point of the route to `p` whose distance along lies from `from` to `to` metres
  // (round a loop, measured onward from `from`): its distance along, and in `off` how far `p`
  // is from it; `off` is left very large where no part of the route lies in the span.
  float project(Vec2 p, float from, float to, float& off) const;

 private:
  std::vector<Vec2> points_;
  std::vector<float> along_;  // at each point
  bool loop_ = false;
};

// Where along the route the car is now, from `was` metres a frame before: the nearest point a
// little behind to some way ahead of `was` while the car is near the route (a road that comes
// back over itself does not make it jump), or the nearest point anywhere ahead once it comes
// back onto the route after leaving it; `was` while it is away from the route.
float followRoute(const RouteLine& route, float was, Vec2 car);

// Where a route turns (a corner into another road, not the gentle curve of a bend): metres along
// it where the turn begins and ends, and its way. Points closer than a few metres that turn the
// same way make one turn; a turn is one of more than about 35 degrees in all.
struct RouteTurn {
  float from = 0, to = 0;
  Signal way = Signal::Off;
  float angle = 0;  // radians turned in all, positive to the right
};
std::vector<RouteTurn> routeTurns(const std::vector<Vec2>& route);
// The turns a driver signals for: every turn but a roundabout's ring (one of more than about
// 150 degrees) and the turn onto it; `exit` marks the turn off a ring.
struct SignalledTurn {
  RouteTurn turn;
  bool exit = false;
};
std::vector<SignalledTurn> signalledTurns(const std::vector<Vec2>& route);

// Whether a car moving at `speed` (m/s) with the driver asking for `throttle` (-1..1) is stuck.
bool stuck(float speed, float throttle);
// Whether a car moving at `speed` (m/s) is not getting anywhere.
bool standing(float speed);

// The speed readout, "42 km/h" or "26 mph", rounded to the nearest whole unit.
std::string speedReadout(float metresPerSecond, bool mph);

}  // namespace kovel
