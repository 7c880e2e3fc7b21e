// The autopilot's driving, one frame at a time.
//
// Data: the level's route as a polyline on the ground plane with the arc length at each point
// (route_, along_), and what was gathered from the level once (stop zones and health boxes,
// lights, give-way points, cones, cars), each with where along the route it lies, worked out
// again only when it moves.
//
// Each frame: find where along the route the car is (searching the few segments after the last
// one, so a road that crosses itself does not make it jump); decide whether it has left its
// lane, and if so hand the frame to the recovery; steer by pursuit of a point ahead on the
// route; take the cruise speed down for the bends ahead; collect the nearest stop point ahead
// (the car in front, a give-way with traffic, a stop zone, a light it cannot pass in time, the
// route's end) and brake to stop there; stand at a stop zone until GO, at a give-way until no
// car moves near; put the indicators on before the next turn of the route (signalTurns); and
// press the pedals for the speed that leaves. Distances are metres, speeds metres per second,
// times seconds.
#include "driving/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "driving/Crossing.h"
#include "driving/RoadGuide.h"
#include "driving/RoadUser.h"
#include "driving/RunOut.h"
#include "driving/LevelController.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {

constexpr float kCruise = 10;          // m/s on a straight
constexpr float kSignalBefore = 30;     // m before a turn of the route that the indicators go on
constexpr float kSignalPast = 2;        // m into a turn still signalled for, if not yet
constexpr float kCancelPast = 10;       // m past a turn where a signal still on is put off
// Where the car waits at a light: its centre this far before the light (its nose 1.4 m short of
// the light, the stop line 0.4 m past it); once its centre is kNoseToLight from the light, its
// nose is over the line and it goes on.
constexpr float kBeforeLight = 3.5f;
constexpr float kNoseToLight = 1.7f;
constexpr float kStopMargin = 0.8f;     // m: a stop point this close counts as reached
constexpr float kStandstill = 0.25f;    // m/s
constexpr float kLookAhead = 60;        // m of road read ahead for bends and stops
constexpr float kLightReach = 45;       // m: lights further ahead are not yet heeded
constexpr float kGreen = 5;             // s a light stays green, as a driver who has watched it knows
constexpr float kGreenSpare = 1.0f;     // s of green left as the nose clears the line
constexpr float kClearLine = 0.5f;      // m past the line that the nose is clear of it
constexpr float kCarClearance = 7.5f;   // m between the car's centre and a car standing in its lane
constexpr float kLaneHalf = 2.0f;       // m: what lies this close to the route is in the car's lane
constexpr float kMoving = 0.5f;         // m/s: a car slower than this is standing
constexpr float kGiveWayReach = 30;     // m round a give-way point in which a moving car has the way
constexpr float kGiveWaySpeed = 4;      // m/s to reach a give-way point at, to look
constexpr float kLongestWaitForGo = 6;  // s standing in a stop zone
constexpr float kQueueGap = 1.0f;       // m the nose waits short of a stop zone with no room inside
constexpr float kZebraSpeed = 6;        // m/s to reach a zebra at, ready to stop for someone stepping out
constexpr float kBeforeCrossing = 1.0f; // m the nose stops short of a crossing's stripes
constexpr float kCrossingReach = 3.0f;  // m from the route a crossing's middle (the road's) may lie
constexpr float kCrossingOverrun = 0.5f;  // m past its stop point a crossing is still stopped for
// Finding the route again.
constexpr float kLost = 3.0f;            // m from the route: the car has left its lane
constexpr float kLostStanding = 2.0f;    // m, for a car standing or creeping: it rejoins with care
constexpr float kBackInLane = 1.0f;      // m: this close and facing along, it drives on
constexpr float kFacingAlong = 0.94f;    // cosine of the angle to the route's direction (20 degrees)
constexpr float kAimAway = 0.2f;         // cosine: an aim point further round than this is lost
constexpr float kRelocateBehind = 5.0f;  // m behind where the car left its route that it may rejoin
constexpr float kCreep = 2.5f;           // m/s back into the lane
constexpr float kReverseSpeed = 2.0f;    // m/s
constexpr float kLongestReverse = 4.0f;  // s
constexpr float kShortestReverse = 1.2f; // s, once it has begun
constexpr float kStuckFor = 1.5f;        // s asking for power without moving
constexpr float kMergeReach = 25.0f;     // m round the car in which a moving car is waited for
constexpr float kHalfWidth = 0.9f;       // m, half the car's width
constexpr float kConeRoom = 1.5f;        // m kept between the car and a cone in its way
constexpr float kWayBackReach = 40.0f;   // m a car coming to where the way back puts the car is seen
constexpr int kMostTurns = 6;            // forwards and back this often, then it asks for the way back
constexpr float kLongestLost = 40.0f;    // s finding the lane, then it asks for the way back
// Reading the route.
constexpr float kLapRestartOff = 3.0f;      // m: this close to a loop's start near its end, a new lap begins
constexpr float kLapRestartWithin = 10.0f;  // m along from a loop's start that count as its start
constexpr float kGuideAheadSearch = 15.0f;  // m past the guidance's place searched for the lane
constexpr float kAimCheckAhead = 6.0f;      // m ahead of the car the route is looked at to see it faces on
constexpr float kEndStretch = 10.0f;        // m before a route's end in which the car is not lost
constexpr float kBendStep = 2.0f;           // m between the points of the road read for bends
// What counts as on the car's way, by distance from the route.
constexpr float kGiveWayOff = 3.0f;  // m, a give-way point
constexpr float kZoneOff = 5.0f;     // m, a stop zone or health box
constexpr float kLightOff = 8.0f;    // m, a traffic light
// Stopping.
constexpr float kStopZoneInside = 1.0f;   // m past a stop zone's middle the car stops
constexpr float kHealthBoxInside = 1.5f;  // m past a health box's middle the car stops
constexpr float kPressBrakeWithin = 10.0f;  // m before a stop point the BRAKE is pressed
constexpr float kAtStopPoint = 1.5f;      // m: standing this close to a stop point is the stop
constexpr float kShortestGiveWay = 1.5f;  // s standing at a give-way before it looks clear
constexpr float kFacingCar = -0.7f;       // cosine: a light facing the car this squarely is its own
constexpr float kSlowestThroughGreen = 2.0f;  // m/s the car is reckoned to cross the line at, at least
// Stuck.
constexpr float kAskingPower = 0.2f;  // throttle that counts as asking for power
constexpr float kNotMoving = 0.3f;    // m/s
constexpr const char* kWayBackButton = "DriveCanvas/ControllerButtons/BackToRoad";

using drive::kComfortBrake;
using drive::kNose;
using drive::kFirmBrake;

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

bool hasScript(const Object& o, const std::string& type) {
  if (!(o.componentKinds() & kComponentKind<Script>)) return false;
  for (auto& c : o.components())
    if (const auto* s = componentAs<const Script>(c.get()); s && s->typeName() == type) return true;
  return false;
}

const Object* childNamed(const Object& o, const std::string& name) {
  for (auto& c : o.children())
    if (c->name() == name) return c.get();
  return nullptr;
}

}  // namespace

namespace {
std::vector<Vec2> routeChildren(const Object& level, const std::string& prefix) {
  std::vector<Vec2> out;
  if (const Object* route = childNamed(level, "Route"))
    for (auto& p : route->children())
      if (p->name().rfind(prefix, 0) == 0) out.push_back(flat(p->position()));
  return out;
}
}  // namespace

std::vector<Vec2> levelRoute(const Object& level) { return routeChildren(level, "P"); }
std::vector<Vec2> levelGiveWays(const Object& level) { return routeChildren(level, "GiveWay"); }

// The route as a path measured along its length.
struct Autopilot::Track {
  const Autopilot& a;
  float length() const { return a.along_.back(); }
  // The point `s` metres along (wrapped round a loop, else held at the ends), and the
  // direction of travel there.
  Vec2 at(float s, Vec2* dir = nullptr) const {
    const auto& L = a.along_;
    if (a.loop_) s = std::fmod(std::fmod(s, length()) + length(), length());
    s = std::clamp(s, 0.0f, length());
    std::size_t i = std::upper_bound(L.begin(), L.end(), s) - L.begin();
    i = std::clamp<std::size_t>(i, 1, L.size() - 1);
    Vec2 p0 = a.route_[i - 1], p1 = a.route_[i];
    float seg = L[i] - L[i - 1];
    float t = seg > 0 ? (s - L[i - 1]) / seg : 0;
    if (dir) *dir = seg > 0 ? (p1 - p0) / seg : Vec2(0, 1);
    return p0 + (p1 - p0) * t;
  }
  // Where along the route (metres) the point nearest `p` lies, searching the segments from
  // `first` to `last`, and how far from it `p` is.
  float project(Vec2 p, float* off = nullptr, std::size_t first = 1, std::size_t last = ~std::size_t(0)) const {
    float best = 1e9f, bestS = 0;
    for (std::size_t i = std::max<std::size_t>(first, 1); i < a.route_.size() && i <= last; ++i) {
      Vec2 p0 = a.route_[i - 1], d = a.route_[i] - p0;
      float len2 = glm::dot(d, d);
      float t = len2 > 0 ? std::clamp(glm::dot(p - p0, d) / len2, 0.0f, 1.0f) : 0;
      float dist = glm::length(p - (p0 + d * t));
      if (dist < best) {
        best = dist;
        bestS = a.along_[i - 1] + t * (a.along_[i] - a.along_[i - 1]);
      }
    }
    if (off) *off = best;
    return bestS;
  }
  // Radians the road turns per metre around `s`.
  float curvature(float s) const { return drive::curvature(*this, s); }
};


void Autopilot::reset() {
  car_ = level_ = nullptr;
  controller_ = 0;
  route_.clear();
  along_.clear();
  zones_.clear();
  lights_.clear();
  cones_.clear();
  cars_.clear();
  giveWays_.clear();
  segment_ = 0;
  hold_ = Hold::None;
  holdAt_ = 0;
  stood_ = 0;
  pressed_ = false;
  line_ = RouteLine{};
  roads_.clear();
  wayBack_ = 0;
  relocate_ = true;
  recover_ = Recover::None;
  recoverFor_ = stuckFor_ = lostFor_ = 0;
  turns_ = 0;
}

bool Autopilot::findTrack(World& world) {
  if (world.scene() != scene_) {
    reset();
    scene_ = world.scene();
  }
  if (!car_)
    world.forEachRoot([&](Object& root) {
      root.forEach([&](Object& o) {
        if (!car_ && o.get<CarController>() && o.tag() == "Player") car_ = &o;
      });
    });
  // The level shown, once its set-up has shown it.
  if (!level_ || !level_->shown()) {
    level_ = nullptr;
    route_.clear();
    if (Object* levels = world.find("Levels"))
      for (auto& l : levels->children())
        if (l->shown() && childNamed(*l, "Route")) level_ = l.get();
    if (level_) {
      route_ = levelRoute(*level_);
      loop_ = route_.size() > 2 && glm::length(route_.front() - route_.back()) < 0.01f;
      along_.assign(1, 0.0f);
      for (std::size_t i = 1; i < route_.size(); ++i)
        along_.push_back(along_.back() + glm::length(route_[i] - route_[i - 1]));
      line_ = RouteLine(route_);
      roads_ = roadPieces(*level_);
      routeTurns_ = signalledTurns(route_);
      signalled_ = -1;
      cancelled_ = false;
      pullAway_ = PullAway::Before;
      if (along_.back() > 0) gather(world);
    }
  }
  return car_ && level_ && route_.size() >= 2 && along_.back() > 0;
}

// What the driver will look at in this level, found once: its stop zones, health boxes and
// lights, the give-way points of its route, and every car of the scene but its own.
void Autopilot::gather(World& world) {
  Track track{*this};
  segment_ = 0;
  hold_ = Hold::None;
  holdAt_ = 0;
  stood_ = 0;
  pressed_ = false;
  giveWays_.clear();
  for (Vec2 g : levelGiveWays(*level_)) {
    float off = 0;
    float at = track.project(g, &off);
    giveWays_.push_back({g, at, off});
  }
  zones_.clear();
  lights_.clear();
  cones_.clear();
  crossings_.clear();
  runOuts_.clear();
  roadUsers_.clear();
  passing_ = 0;
  level_->forEach([&](Object& o) {
    if (o.get<RunOut>()) runOuts_.push_back(o.id());
    if (o.get<RoadUser>()) roadUsers_.push_back(o.id());
    if (o.get<Crossing>()) {
      float off = 0;
      const float at = track.project(flat(o.position()), &off);
      crossings_.push_back({o.id(), at, off});
    }
    const auto* box = o.get<BoxCollider>();
    if (box && box->trigger && (o.tag() == "Stop" || o.tag() == "healthbox")) {
      Zone z;
      z.id = o.id();
      z.kind = o.tag() == "Stop" ? Hold::StopZone : Hold::GiveWay;
      zones_.push_back(z);
    }
    // Cones (small things that cost health when touched): kept clear of while finding the lane.
    if (const auto* mesh = o.get<MeshRenderer>();
        mesh && o.tag() == "healthdown" && mesh->shape == ShapeKind::Cylinder && mesh->size.x * o.scale().x < 1.0f)
      cones_.push_back(o.id());
    if (hasScript(o, "lIGHTS")) {
      Light l;
      l.id = o.id();
      if (const Object* red = childNamed(o, "Red")) l.red = red->id();
      if (const Object* yellow = childNamed(o, "Yellow")) l.yellow = yellow->id();
      lights_.push_back(l);
    }
  });
  // The cars of the other levels stay hidden while this one is played.
  cars_.clear();
  const Object* levels = level_->parent();
  auto addCars = [&](Object& branch, bool inLevel) {
    branch.forEach([&](Object& o) {
      const auto* mesh = o.get<MeshRenderer>();
      if (&o != car_ && mesh && mesh->shape == ShapeKind::Car) cars_.push_back({o.id(), inLevel});
    });
  };
  addCars(*level_, true);
  world.forEachRoot([&](Object& root) {
    if (&root != levels) addCars(root, false);
  });
  manoeuvres_.plan(*level_, route_, along_);
  const Object* controller = world.find("Controller");
  controller_ = controller ? controller->id() : 0;
  const Object* wayBack = world.find(kWayBackButton);
  wayBack_ = wayBack ? wayBack->id() : 0;
  relocate_ = true;
  recover_ = Recover::None;
  recoverFor_ = stuckFor_ = lostFor_ = 0;
  turns_ = 0;
}

// The object behind `p` if it is still there and shown; where it lies along the route is
// worked out again if it has moved (`moved`).
Object* Autopilot::placed(World& world, Placed& p, bool& moved) {
  Object* o = world.objectById(p.id);
  moved = false;
  if (!o || !o->shown()) return nullptr;
  const std::uint64_t stamp = o->poseStamp();
  if (stamp != p.stamp) {
    p.stamp = stamp;
    p.at = Track{*this}.project(flat(o->position()), &p.off);
    moved = true;
  }
  return o;
}

float Autopilot::onward(float at, float s) const { return loop_ && at < s - 5 ? at + along_.back() : at; }

// The stop zone not yet done that the car's centre, `s` metres along, is in, if any; and for each
// zone whether a GO of its own has been shown (`go`: shown now) with the car inside.
Autopilot::Zone* Autopilot::stopZoneAt(float s, bool go) {
  Zone* in = nullptr;
  for (Zone& z : zones_) {
    const float at = onward(z.at, s);
    if (z.kind != Hold::StopZone || z.done || z.off > 5 || !z.live) continue;
    // A GO already up as the nose comes in is another zone's.
    const bool entered = s + kNose > at - z.half && s - kNose < at + z.half;
    if (entered && !z.entered) z.staleGo = go;
    z.entered = entered;
    if (!go) z.staleGo = false;
    if (s < at - z.half || s > at + z.half) continue;
    in = &z;
    z.goSeen |= go && !z.staleGo;
  }
  return in;
}

// What one frame of driving works with: where the car is, and the nearest point it is to stop
// at with the speed the road ahead allows, narrowed by each step that looks at the road.
struct Autopilot::Frame {
  Vec2 pos{0};
  Vec2 forward{0, 1};
  float speed = 0;     // m/s along the car's heading
  float s = 0;         // metres along the route
  float offRoute = 0;  // metres from the route
  float target = kCruise;  // m/s the road ahead allows
  float stopAt = 1e9f;     // metres along the route
  ObjectId stopFor = 0;
  Hold stopKind = Hold::None;
  float behindCar = 1e9f;  // the stop point the car ahead leaves
  Zone* queueFor = nullptr;  // the nearest stop zone ahead, where the car queues
  float queueAt = 0;

  // A stop point counts until the car is `overrun` metres past it.
  void consider(float at, ObjectId why, Hold kind, float overrun = 1.0f) {
    if (at > s - overrun && at < stopAt) {
      stopAt = at;
      stopFor = why;
      stopKind = kind;
    }
  }
  // Whether a thing `at` metres along the route, `off` from it, is in the car's way ahead.
  bool ahead(float at, float off, float reach) const { return off < reach && at > s - 2 && at - s < kLookAhead; }
};

// Where the car is along the route: the nearest point on the next few segments from the one
// it was on, so that a road that comes back over itself (a roundabout) does not make it jump.
// Round a loop it starts again at the beginning, and the stops of the lap are due again.
// Taken over, or lost: the nearest point of the route ahead of where the car last left it
// (as the player's guidance knows it), not a point further on that a wrong turn comes near.
// The stops from there on are due again.
void Autopilot::locate(Frame& f) {
  Track track{*this};
  if (relocate_) {
    relocate_ = false;
    const auto* guide = car_->get<RoadGuide>();
    float from = guide ? guide->alongRoute() - kRelocateBehind : 0.0f;
    if (!loop_) from = std::max(from, 0.0f);
    float off = 0;
    const float at = line_.project(f.pos, from, loop_ ? from + track.length() : track.length(), off);
    segment_ = std::upper_bound(along_.begin(), along_.end(), at) - along_.begin();
    segment_ = std::clamp<std::size_t>(segment_ ? segment_ - 1 : 0, 0, along_.size() - 2);
    for (Zone& z : zones_)
      if (z.at + z.half > at) z.done = z.goSeen = z.entered = z.staleGo = false;
    hold_ = Hold::None;
    holdAt_ = 0;
    stood_ = 0;
    pressed_ = false;
  }
  f.s = track.project(f.pos, &f.offRoute, segment_ + 1, segment_ + 4);
  if (loop_ && segment_ + 3 >= route_.size() - 1) {
    float off = 0;
    float again = track.project(f.pos, &off, 1, 3);
    if (off < kLapRestartOff && again < kLapRestartWithin) {
      f.s = again;
      f.offRoute = off;
      for (Zone& z : zones_) z.done = z.goSeen = z.entered = z.staleGo = false;
    }
  }
  // Lost from the few segments searched, though in its lane near where the guidance has it
  // (round a loop's end): it follows on from there.
  if (recover_ == Recover::None && f.offRoute > kLostStanding) {
    if (const auto* guide = car_->get<RoadGuide>()) {
      float off = 0;
      const float at = line_.project(f.pos, guide->alongRoute() - kRelocateBehind,
                                     guide->alongRoute() + kGuideAheadSearch, off);
      if (off < kBackInLane) {
        // Round onto a new lap: its stops are due again.
        if (loop_ && at < f.s - track.length() / 2)
          for (Zone& z : zones_) z.done = z.goSeen = z.entered = z.staleGo = false;
        f.s = at;
        f.offRoute = off;
      }
    }
  }
  segment_ = std::upper_bound(along_.begin(), along_.end(), f.s) - along_.begin();
  segment_ = std::clamp<std::size_t>(segment_ ? segment_ - 1 : 0, 0, along_.size() - 2);
}

// Off its lane, askew or facing away from the way on: the recovery starts; back in the lane
// and facing along, it ends.
void Autopilot::noticeLost(World& world, const Frame& f, const CarController* cc) {
  Track track{*this};
  Vec2 routeDir;
  track.at(f.s, &routeDir);
  const Vec2 toAhead = track.at(f.s + kAimCheckAhead) - f.pos;
  const bool atTheEnd = !loop_ && f.s > track.length() - kEndStretch && f.offRoute < kLost;
  const float lostAt = std::abs(f.speed) < kCreep ? kLostStanding : kLost;
  const bool lost = cc && cc->driven() && !atTheEnd &&
                    (f.offRoute > lostAt ||
                     (glm::length(toAhead) > 1 && glm::dot(f.forward, glm::normalize(toAhead)) < kAimAway) ||
                     (std::abs(f.speed) < kCreep && f.offRoute > kBackInLane && coneIn(world, f.pos, f.forward)));
  if (recover_ != Recover::None && f.offRoute < kBackInLane && glm::dot(f.forward, routeDir) > kFacingAlong) {
    recover_ = Recover::None;
    turns_ = 0;
    lostFor_ = recoverFor_ = stuckFor_ = 0;
  } else if (lost && recover_ == Recover::None) {
    recover_ = Recover::Wait;  // chosen in the first frame of the recovery
    recoverFor_ = stuckFor_ = 0;
  }
  if (cc && !cc->driven()) recover_ = Recover::None;
}

// The other cars: which of them move, from where they were in the last frame, and the
// nearest in the lane ahead, kept its distance from.
void Autopilot::watchCars(World& world, Frame& f, float dt) {
  Track track{*this};
  moving_.clear();
  movingVelocity_.clear();
  standing_.clear();
  carsNew_ = false;
  for (Car& c : cars_) {
    Object* o = world.objectById(c.id);
    if (!o || !o->shown()) {
      c.seenLast = false;
      continue;
    }
    const Vec2 p = flat(o->position());
    carsNew_ |= !c.seenLast;
    if (dt > 0 && c.seenLast && glm::length(p - c.last) / dt > kMoving) {
      moving_.push_back(p);
      movingVelocity_.push_back((p - c.last) / dt);
    } else
      standing_.push_back(p);
    c.last = p;
    c.seenLast = true;
    const auto* box = o->get<BoxCollider>();
    // Along the route a car is at least as far as in a straight line.
    if (!c.inLevel || !box || box->trigger || glm::length(p - f.pos) > kLookAhead + kLaneHalf + f.offRoute + 1)
      continue;
    float off = 0;
    const float at = onward(track.project(p, &off), f.s);
    if (f.ahead(at, off, kLaneHalf)) {
      f.consider(at - kCarClearance, c.id, Hold::None);
      f.behindCar = std::min(f.behindCar, at - kCarClearance);
    }
  }
}

bool Autopilot::trafficNear(Vec2 at) const {
  for (Vec2 m : moving_)
    if (glm::length(m - at) < kGiveWayReach) return true;
  return false;
}

// Give-way points: slow to look, and stop while a car is coming.
void Autopilot::watchGiveWays(Frame& f) {
  for (const GiveWay& g : giveWays_) {
    const float at = onward(g.at, f.s);
    if (g.off > kGiveWayOff || at < f.s - 1 || at - f.s > kLookAhead) continue;
    f.target = std::min(f.target,
                        std::sqrt(kGiveWaySpeed * kGiveWaySpeed + 2 * kComfortBrake * std::max(0.0f, at - f.s)));
    if (trafficNear(g.p) || (hold_ == Hold::GiveWay && holdAt_ == 0)) f.consider(at, 0, Hold::GiveWay);
  }
}

// Stop zones and health boxes ahead; and the nearest stop zone, where the car queues.
void Autopilot::watchZones(World& world, Frame& f) {
  Track track{*this};
  for (Zone& z : zones_) {
    bool moved = false;
    Object* o = placed(world, z, moved);
    const auto* box = o ? o->get<BoxCollider>() : nullptr;
    z.live = box && box->enabled();
    if (!z.live) continue;
    if (moved) {
      // Its depth along the route: the box's extent in the route's direction there.
      Vec2 dir;
      track.at(z.at, &dir);
      const Vec3 local = glm::inverse(o->rotation()) * Vec3(dir.x, 0, dir.y);
      z.half = std::abs(local.x) * box->size.x / 2 + std::abs(local.z) * box->size.z / 2;
    }
    const float at = onward(z.at, f.s);
    if (z.done || !f.ahead(at, z.off, kZoneOff)) continue;
    f.consider(at + (z.kind == Hold::StopZone ? kStopZoneInside : kHealthBoxInside), z.id, z.kind);
    if (z.kind == Hold::StopZone && (!f.queueFor || at < f.queueAt)) {
      f.queueFor = &z;
      f.queueAt = at;
    }
  }
}

// Traffic lights ahead facing the car: through on a green it has time for, else stopped at the
// line where it can stop.
void Autopilot::watchLights(World& world, Frame& f, float dt) {
  for (Light& l : lights_) {
    bool moved = false;
    Object* o = placed(world, l, moved);
    if (!o) continue;
    if (moved) l.faces = flat(o->rotation() * Vec3(0, 0, 1));
    const Object* red = world.objectById(l.red);
    const Object* yellow = world.objectById(l.yellow);
    const bool redOn = red && red->shown(), yellowOn = yellow && yellow->shown();
    // How long green has been on, known once it was seen coming on after yellow.
    if (redOn || yellowOn)
      l.greenFor = -1;
    else if (l.greenFor >= 0)
      l.greenFor += dt;
    else if (l.yellowLast)
      l.greenFor = 0;
    l.yellowLast = yellowOn;
    const float at = onward(l.at, f.s);
    if (!f.ahead(at, l.off, kLightOff) || at - f.s >= kLightReach) continue;
    bool towardsCar = glm::dot(l.faces, f.forward) < kFacingCar;
    float stopLine = at - kBeforeLight;
    bool canStop = stopLine - f.s > f.speed * f.speed / (2 * kFirmBrake);
    // A green seen coming on: through while it lasts with time to spare, else stopped for as
    // the red it turns into (it turns at once, with no yellow between). A green not seen coming
    // on (the car taken over, or the autopilot just put on) may end at any moment: stopped for
    // where the car can stop, and gone through once one is seen coming on.
    const bool green = towardsCar && !redOn && !yellowOn;
    const float toClear = at - kNose + kClearLine - f.s;
    const bool inTime =
        green && l.greenFor >= 0 && l.greenFor + toClear / std::max(f.speed, kSlowestThroughGreen) + kGreenSpare < kGreen;
    const bool greenEnding = green && !inTime;
    if (towardsCar && (redOn || ((yellowOn || greenEnding) && canStop)))
      f.consider(stopLine, l.id, Hold::None, kBeforeLight - kNoseToLight);
    // Green turns to red at once: near the line, only so fast that a firm stop is still possible.
    if (towardsCar && stopLine > f.s && !inTime)
      f.target = std::min(f.target, std::sqrt(2 * kFirmBrake * (stopLine - f.s)));
  }
}

// Crossings: slow to a zebra, and stop short of any crossing owed the way (someone waiting at
// or on a zebra, someone still on a crossing with lights).
void Autopilot::watchCrossings(World& world, Frame& f) {
  for (const CrossingAt& c : crossings_) {
    const Object* o = world.objectById(c.id);
    const Crossing* crossing = o ? o->get<Crossing>() : nullptr;
    const float at = onward(c.at, f.s);
    if (!crossing || c.off > kCrossingReach || !f.ahead(at, c.off, kCrossingReach)) continue;
    const float edge = at - crossing->depth / 2;
    if (crossing->zebra())
      f.target = std::min(f.target, std::sqrt(kZebraSpeed * kZebraSpeed + 2 * kComfortBrake * std::max(0.0f, edge - f.s)));
    if (crossing->owedTheWay()) f.consider(edge - kBeforeCrossing - kNose, c.id, Hold::None, kCrossingOverrun);
  }
}

// A stop zone or give-way: brake there (the on-screen BRAKE the rules look for, pressed as
// the car reaches it) and wait for GO, or until the way is clear. Standing anywhere inside a
// stop zone not yet done is its stop, behind another car too; GO shown while the car was in
// it counts.
void Autopilot::holdAtStops(World& world, const Frame& f, float dt, Answer& out) {
  const Object* controller = world.objectById(controller_);
  const auto* game = controller ? controller->get<LevelController>() : nullptr;
  const bool go = game && game->GOpng && game->GOpng->shown();
  Zone* in = stopZoneAt(f.s, go);
  const float toStop = f.stopAt - f.s;
  if (!pressed_ && ((f.stopKind != Hold::None && f.stopFor && toStop < kPressBrakeWithin) || in)) {
    out.pressBrakeButton = true;
    pressed_ = true;
  }
  const bool standing = std::abs(f.speed) < kStandstill;
  Hold kind = Hold::None;
  ObjectId at = 0;
  if (standing && in) {
    kind = Hold::StopZone;
    at = in->id;
  } else if (standing && f.stopKind != Hold::None && toStop < kAtStopPoint) {
    kind = f.stopKind;
    at = f.stopFor;
  }
  if (kind == Hold::None) return;
  if (hold_ != kind || holdAt_ != at) stood_ = 0;
  hold_ = kind;
  holdAt_ = at;
  stood_ += dt;
  Zone* zone = nullptr;
  for (Zone& z : zones_)
    if (z.id == at && at) zone = &z;
  bool clear = false;
  if (kind == Hold::StopZone) {
    // GO comes a few seconds after the stop; should it not (the zone's rule missed the
    // brake), the driver does not stand there for ever.
    clear = (in && zone == in ? in->goSeen : go) || stood_ > kLongestWaitForGo;
  } else {
    // Give way to every car moving near the junction.
    clear = stood_ > kShortestGiveWay && !trafficNear(f.pos);
  }
  if (clear) {
    if (zone) zone->done = true;
    hold_ = Hold::None;
    holdAt_ = 0;
    pressed_ = false;
  }
}

// The next turn of the route signalled once, from a little before it (again on a new lap); a
// signal left on past a turn too gentle for the car to cancel it (off a roundabout) put off by
// hand.
void Autopilot::signalTurns(const Frame& f, Answer& out) {
  bool signalling = false;
  for (std::size_t i = 0; i < routeTurns_.size(); ++i) {
    const float before = routeTurns_[i].turn.from - f.s;
    if (before < -kSignalPast) continue;
    if (static_cast<int>(i) < signalled_) signalled_ = -1;
    signalling = before < kSignalBefore;
    if (signalling && static_cast<int>(i) != signalled_) {
      out.indicate = routeTurns_[i].turn.way;
      signalled_ = static_cast<int>(i);
      cancelled_ = false;
    }
    break;
  }
  if (!signalling && signalled_ >= 0 && !cancelled_ && f.s > routeTurns_[signalled_].turn.to + kCancelPast) {
    out.indicate = Signal::Off;
    cancelled_ = true;
  }
}

Autopilot::Answer Autopilot::drive(World& world, float dt) {
  Answer out;
  if (!findTrack(world)) return out;
  Track track{*this};
  Frame f;
  f.pos = flat(car_->position());
  const Vec3 f3 = car_->rotation() * Vec3(0, 0, 1);
  f.forward = glm::length(flat(f3)) > 0 ? glm::normalize(flat(f3)) : Vec2(0, 1);
  const Body* body = car_->get<Body>();
  f.speed = body ? glm::dot(flat(body->velocity), f.forward) : 0.0f;

  locate(f);
  const auto* cc = car_->get<CarController>();
  if (manoeuvre(world, f, cc, dt, out)) return out;
  noticeLost(world, f, cc);

  // Steering: aim at a point of the route ahead (pursuit of the lane's middle).
  const Pass pass = planPass(world, f.s, f.pos);
  out.controls.steer = drive::steerTowards(f.pos, f.forward, track.at(f.s + drive::aimDistance(f.speed)) + pass.shift,
                                           cc ? cc->maxSteerDegrees : 32.0f);

  // Speed: the cruise, less where the road bends ahead, down to what lets the car stop at the
  // nearest stop point.
  for (float ahead = 0; ahead <= kLookAhead; ahead += kBendStep) {
    f.target = std::min(f.target, drive::speedBefore(drive::bendSpeed(track.curvature(f.s + ahead), kCruise), ahead));
  }
  f.target = std::min(f.target, keepToLimits([&](float d, Vec2* dir) { return track.at(f.s + d, dir); }));
  if (!loop_) f.stopAt = track.length();
  watchCars(world, f, dt);
  watchGiveWays(f);
  watchZones(world, f);
  watchLights(world, f, dt);
  watchCrossings(world, f);
  if (auto at = manoeuvres_.stopAt(f.s)) f.consider(*at, 0, Hold::None, 2.0f);
  f.consider(pass.followAt, 0, Hold::None);
  // Queued before a stop zone with no room to stop inside it behind the car ahead: wait with
  // the nose short of the zone, so that the stop the zone asks for is made inside it, once
  // the car ahead has gone on.
  if (f.queueFor && f.behindCar < f.queueAt + 1.0f)
    f.consider(f.queueAt - f.queueFor->half - kNose - kQueueGap, 0, Hold::None);
  holdAtStops(world, f, dt, out);

  const float toStop = f.stopAt - f.s;
  f.target = std::min(f.target, std::sqrt(2 * kComfortBrake * std::max(0.0f, toStop - kStopMargin)));
  if (toStop <= kStopMargin) f.target = 0;

  if (recover_ == Recover::None) signalPullAway(world, f.s, f.speed, out);
  // A turn soon after the start is signalled once the car is out in the road, not over the signal out.
  if (recover_ == Recover::None && pullAway_ != PullAway::Signalled) signalTurns(f, out);

  if (recover_ != Recover::None) {
    // The stops ahead are kept while the car finds its lane; the BRAKE they ask for is pressed.
    Answer back = recover(world, f.s, f.offRoute, f.pos, f.forward, f.speed, dt, f.target);
    back.pressBrakeButton |= out.pressBrakeButton;
    return back;
  }
  drive::pedalsFor(f.target, f.speed, out.controls);
  emergencyStop(world, out);
  // Asking for power and not moving (against a post, a kerb, a car): it reverses out.
  stuckFor_ = out.controls.throttle >= kAskingPower && std::abs(f.speed) < kNotMoving ? stuckFor_ + dt : 0.0f;
  if (stuckFor_ > kStuckFor && cc && cc->driven()) {
    recover_ = Recover::Reverse;
    recoverFor_ = stuckFor_ = 0;
  }
  return out;
}

// A parking manoeuvre under way has the car; once it gives the car back, where along the route
// the car is is found again.
bool Autopilot::manoeuvre(World& world, const Frame& f, const CarController* cc, float dt, Answer& out) {
  if (!cc || !cc->driven()) return false;
  if (manoeuvres_.drive(world, f.pos, f.forward, f.speed, f.s, cc->maxSteerDegrees, dt, out.controls)) {
    recover_ = Recover::None;
    stuckFor_ = 0;
    return true;
  }
  if (manoeuvres_.handedBack()) relocate_ = true;
  return false;
}

bool Autopilot::coneIn(World& world, Vec2 pos, Vec2 way) const {
  const Vec2 right{way.y, -way.x};
  for (ObjectId id : cones_) {
    const Object* o = world.objectById(id);
    if (!o || !o->shown()) continue;
    const Vec2 d = flat(o->position()) - pos;
    const float along = glm::dot(d, way);
    if (along > 0 && along < kNose + kConeRoom && std::abs(glm::dot(d, right)) < kHalfWidth + kConeRoom / 2) return true;
  }
  return false;
}

bool Autopilot::wayBackClear() const {
  const auto* guide = car_->get<RoadGuide>();
  Vec3 place;
  float yaw = 0, along = 0;
  if (carsNew_) return false;  // a car seen for the first time: whether it moves is not yet known
  if (!guide || !guide->placeOnRoute(place, yaw, along)) return true;
  const Vec2 at = flat(place);
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    const Vec2 d = at - moving_[i];
    const float dist = glm::length(d);
    if (dist < kCarClearance) return false;
    const Vec2 v = movingVelocity_[i];
    const float speed = glm::length(v);
    // How far it drives before it is beside the place, and how far to one side it passes.
    const float towards = glm::dot(v, d) / speed;
    const float aside = std::sqrt(std::max(0.0f, dist * dist - towards * towards));
    if (towards > 0 && aside < kLaneHalf + 1 && towards < kWayBackReach) return false;
  }
  return true;
}

Autopilot::Answer Autopilot::recover(World& world, float s, float offRoute, Vec2 pos, Vec2 forward, float speed,
                                     float dt, float stopsAllow) {
  Answer out;
  Track track{*this};
  recoverFor_ += dt;
  lostFor_ += dt;
  relocate_ = true;  // each frame from where the car left its route
  const Vec3 p3 = car_->position();
  const bool onRoadNow = onRoad(roads_, p3, 0.5f);
  auto set = [&](Recover r) {
    if (recover_ == r) return;
    if ((recover_ == Recover::Forward && r == Recover::Reverse) ||
        (recover_ == Recover::Reverse && r == Recover::Forward))
      ++turns_;
    recover_ = r;
    recoverFor_ = stuckFor_ = 0;
  };
  // The way back, once offered, is taken as soon as no car is coming to where it puts the car
  // (one put down in front of a car driving on is run into); the car stands where it is put,
  // and drives on.
  if (const Object* button = world.objectById(wayBack_); button && button->shown()) {
    out.controls.brake = 1;
    if (!wayBackClear()) return out;
    out.pressWayBack = true;
    recover_ = Recover::None;
    turns_ = 0;
    lostFor_ = recoverFor_ = stuckFor_ = 0;
    return out;
  }
  const Vec2 aim = track.at(s + std::max(6.0f, 4 + 1.5f * offRoute));
  Vec2 toAim = aim - pos;
  toAim = glm::length(toAim) > 0.01f ? glm::normalize(toAim) : forward;
  const Vec2 right{forward.y, -forward.x};
  const float facing = glm::dot(forward, toAim);
  const float side = glm::dot(right, toAim);
  // What lies a car's length ahead and behind: the road, and no car.
  auto clear = [&](Vec2 p) {
    if (!onRoad(roads_, Vec3{p.x, p3.y, p.y}, 0.0f)) return false;
    for (Vec2 c : standing_)
      if (glm::length(c - p) < 3.0f) return false;
    for (Vec2 c : moving_)
      if (glm::length(c - p) < 4.0f) return false;
    return true;
  };
  const float reach = kNose + 1.5f;
  const bool aheadClear = clear(pos + forward * reach) && !coneIn(world, pos, forward);
  const bool behindClear = clear(pos - forward * reach) && !coneIn(world, pos, -forward);
  bool traffic = false;  // a car moving near, waited for before the car moves into the lane
  for (Vec2 m : moving_)
    if (glm::length(m - pos) < kMergeReach) traffic = true;

  if (turns_ >= kMostTurns || lostFor_ > kLongestLost) set(Recover::Push);
  if (recover_ != Recover::Push) {
    if (!onRoadNow) {
      set(Recover::Wait);  // off the road: the way back is offered after a few seconds
    } else if (recover_ == Recover::Wait) {
      set(facing > 0.5f && aheadClear ? Recover::Forward : Recover::Reverse);
    } else if (recover_ == Recover::Forward) {
      if (!aheadClear || facing < 0.5f || stuckFor_ > kStuckFor) set(Recover::Reverse);
    } else if (recover_ == Recover::Reverse) {
      if (!behindClear || stuckFor_ > kStuckFor || (facing > 0.77f && aheadClear && recoverFor_ > kShortestReverse) ||
          recoverFor_ > kLongestReverse)
        set(Recover::Forward);
    }
  }
  const auto* cc = car_->get<CarController>();
  const float lock = cc ? cc->maxSteerDegrees : 32.0f;
  bool asking = false;
  switch (recover_) {
    case Recover::None:
    case Recover::Wait: out.controls.brake = 1; break;
    case Recover::Forward:
      out.controls.steer = drive::steerTowards(pos, forward, aim, lock);
      if (!aheadClear || traffic || stopsAllow < 0.1f) {
        out.controls.brake = 1;
      } else {
        drive::pedalsFor(std::min(kCreep, stopsAllow), speed, out.controls);
        asking = true;
      }
      break;
    case Recover::Reverse:
      // Reversing, the wheel turned away from the aim swings the nose towards it.
      out.controls.steer = side > 0 ? -1.0f : 1.0f;
      if (!behindClear) {
        out.controls.brake = 1;
      } else if (speed > 0.3f) {
        out.controls.brake = 1;
      } else if (-speed < kReverseSpeed) {
        out.controls.throttle = -std::clamp(0.3f + 0.3f * (kReverseSpeed + speed), 0.3f, 0.6f);
        asking = true;
      }
      break;
    case Recover::Push:
      // Against what holds it, power asked gently until the way back is offered.
      if (std::abs(speed) < 0.2f) out.controls.throttle = 0.25f;
      else out.controls.brake = 1;
      break;
  }
  stuckFor_ = asking && std::abs(speed) < 0.3f ? stuckFor_ + dt : 0.0f;
  // Stuck on the road with nowhere to go, it stands with the power on so that the way back is
  // offered.
  if ((recover_ == Recover::Forward || recover_ == Recover::Reverse) && !aheadClear && !behindClear &&
      recoverFor_ > kStuckFor)
    set(Recover::Push);
  return out;
}

}  // namespace kovel
