#include "driving/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "driving/gameplay1.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {

constexpr float kCruise = 10;          // m/s on a straight
// Where the car waits at a light: its centre this far before the light (its nose 1.4 m short of
// the light, the stop line 0.4 m past it); once its centre is kNoseToLight from the light, its
// nose is over the line and it goes on.
constexpr float kBeforeLight = 3.5f;
constexpr float kNoseToLight = 1.7f;
constexpr float kStopMargin = 0.8f;     // m: a stop point this close counts as reached
constexpr float kStandstill = 0.25f;    // m/s
constexpr float kLookAhead = 60;        // m of road read ahead for bends and stops
constexpr float kLightReach = 45;       // m: lights further ahead are not yet heeded
constexpr float kCarClearance = 7.5f;   // m between the car's centre and a car standing in its lane
constexpr float kLaneHalf = 2.0f;       // m: what lies this close to the route is in the car's lane
constexpr float kMoving = 0.5f;         // m/s: a car slower than this is standing
constexpr float kGiveWayReach = 30;     // m round a give-way point in which a moving car has the way
constexpr float kGiveWaySpeed = 4;      // m/s to reach a give-way point at, to look
constexpr float kLongestWaitForGo = 6;  // s standing in a stop zone
constexpr float kQueueGap = 1.0f;       // m the nose waits short of a stop zone with no room inside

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
  cars_.clear();
  giveWays_.clear();
  segment_ = 0;
  hold_ = Hold::None;
  holdAt_ = 0;
  stood_ = 0;
  pressed_ = false;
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
  level_->forEach([&](Object& o) {
    const auto* box = o.get<BoxCollider>();
    if (box && box->trigger && (o.tag() == "Stop" || o.tag() == "healthbox")) {
      Zone z;
      z.id = o.id();
      z.kind = o.tag() == "Stop" ? Hold::StopZone : Hold::GiveWay;
      zones_.push_back(z);
    }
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
  const Object* controller = world.find("Controller");
  controller_ = controller ? controller->id() : 0;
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

Autopilot::Answer Autopilot::drive(World& world, float dt) {
  Answer out;
  if (!findTrack(world)) return out;
  Track track{*this};
  const Vec2 pos = flat(car_->position());
  Vec3 f3 = car_->rotation() * Vec3(0, 0, 1);
  Vec2 forward = glm::length(flat(f3)) > 0 ? glm::normalize(flat(f3)) : Vec2(0, 1);
  const Body* body = car_->get<Body>();
  const float speed = body ? glm::dot(flat(body->velocity), forward) : 0.0f;

  // Where the car is along the route: the nearest point on the next few segments from the one
  // it was on, so that a road that comes back over itself (a roundabout) does not make it jump.
  // Round a loop it starts again at the beginning, and the stops of the lap are due again.
  float offRoute = 0;
  float s = track.project(pos, &offRoute, segment_ + 1, segment_ + 4);
  if (loop_ && segment_ + 3 >= route_.size() - 1) {
    float off = 0;
    float again = track.project(pos, &off, 1, 3);
    if (off < 3 && again < 10) {
      s = again;
      offRoute = off;
      for (Zone& z : zones_) z.done = z.goSeen = z.entered = z.staleGo = false;
    }
  }
  segment_ = std::upper_bound(along_.begin(), along_.end(), s) - along_.begin();
  segment_ = std::clamp<std::size_t>(segment_ ? segment_ - 1 : 0, 0, along_.size() - 2);

  // Steering: aim at a point of the route ahead (pursuit of the lane's middle).
  const auto* cc = car_->get<CarController>();
  out.controls.steer =
      drive::steerTowards(pos, forward, track.at(s + drive::aimDistance(speed)), cc ? cc->maxSteerDegrees : 32.0f);

  // Speed: the cruise, less where the road bends ahead, down to what lets the car stop at the
  // nearest stop point.
  float target = kCruise;
  for (float ahead = 0; ahead <= kLookAhead; ahead += 2) {
    target = std::min(target, drive::speedBefore(drive::bendSpeed(track.curvature(s + ahead), kCruise), ahead));
  }
  float stopAt = 1e9f;  // metres along the route
  ObjectId stopFor = 0;
  Hold stopKind = Hold::None;
  if (!loop_) stopAt = track.length();
  // A stop point counts until the car is `overrun` metres past it.
  auto consider = [&](float at, ObjectId why, Hold kind, float overrun = 1.0f) {
    if (at > s - overrun && at < stopAt) {
      stopAt = at;
      stopFor = why;
      stopKind = kind;
    }
  };
  auto onward = [&](float at) { return this->onward(at, s); };
  auto ahead = [&](float at, float off, float reach) { return off < reach && at > s - 2 && at - s < kLookAhead; };

  // The other cars: which of them move, from where they were in the last frame, and the
  // nearest in the lane ahead, kept its distance from.
  moving_.clear();
  float behindCar = 1e9f;  // the stop point the car ahead leaves
  for (Car& c : cars_) {
    Object* o = world.objectById(c.id);
    if (!o || !o->shown()) {
      c.seenLast = false;
      continue;
    }
    const Vec2 p = flat(o->position());
    if (dt > 0 && c.seenLast && glm::length(p - c.last) / dt > kMoving) moving_.push_back(p);
    c.last = p;
    c.seenLast = true;
    const auto* box = o->get<BoxCollider>();
    // Along the route a car is at least as far as in a straight line.
    if (!c.inLevel || !box || box->trigger || glm::length(p - pos) > kLookAhead + kLaneHalf + offRoute + 1) continue;
    float off = 0;
    const float at = onward(track.project(p, &off));
    if (ahead(at, off, kLaneHalf)) {
      consider(at - kCarClearance, c.id, Hold::None);
      behindCar = std::min(behindCar, at - kCarClearance);
    }
  }
  auto trafficNear = [&](Vec2 at) {
    for (Vec2 m : moving_)
      if (glm::length(m - at) < kGiveWayReach) return true;
    return false;
  };
  // Give-way points: slow to look, and stop while a car is coming.
  for (const GiveWay& g : giveWays_) {
    const float at = onward(g.at);
    if (g.off > 3 || at < s - 1 || at - s > kLookAhead) continue;
    target = std::min(target, std::sqrt(kGiveWaySpeed * kGiveWaySpeed + 2 * kComfortBrake * std::max(0.0f, at - s)));
    if (trafficNear(g.p) || (hold_ == Hold::GiveWay && holdAt_ == 0)) consider(at, 0, Hold::GiveWay);
  }
  // Stop zones and health boxes ahead; and the nearest stop zone, where the car queues.
  Zone* queueFor = nullptr;
  float queueAt = 0;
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
    const float at = onward(z.at);
    if (z.done || !ahead(at, z.off, 5)) continue;
    consider(at + (z.kind == Hold::StopZone ? 1.0f : 1.5f), z.id, z.kind);
    if (z.kind == Hold::StopZone && (!queueFor || at < queueAt)) {
      queueFor = &z;
      queueAt = at;
    }
  }
  for (Light& l : lights_) {
    bool moved = false;
    Object* o = placed(world, l, moved);
    if (!o) continue;
    if (moved) l.faces = flat(o->rotation() * Vec3(0, 0, 1));
    const float at = onward(l.at);
    if (!ahead(at, l.off, 8) || at - s >= kLightReach) continue;
    const Object* red = world.objectById(l.red);
    const Object* yellow = world.objectById(l.yellow);
    bool towardsCar = glm::dot(l.faces, forward) < -0.7f;
    float stopLine = at - kBeforeLight;
    bool canStop = stopLine - s > speed * speed / (2 * kFirmBrake);
    if (towardsCar && ((red && red->shown()) || (yellow && yellow->shown() && canStop)))
      consider(stopLine, l.id, Hold::None, kBeforeLight - kNoseToLight);
    // Green turns to red at once: near the line, only so fast that a firm stop is still possible.
    if (towardsCar && stopLine > s) target = std::min(target, std::sqrt(2 * kFirmBrake * (stopLine - s)));
  }
  // Queued before a stop zone with no room to stop inside it behind the car ahead: wait with
  // the nose short of the zone, so that the stop the zone asks for is made inside it, once
  // the car ahead has gone on.
  if (queueFor && behindCar < queueAt + 1.0f)
    consider(queueAt - queueFor->half - kNose - kQueueGap, 0, Hold::None);

  // A stop zone or give-way: brake there (the on-screen BRAKE the rules look for, pressed as
  // the car reaches it) and wait for GO, or until the way is clear. Standing anywhere inside a
  // stop zone not yet done is its stop, behind another car too; GO shown while the car was in
  // it counts.
  const Object* controller = world.objectById(controller_);
  const auto* game = controller ? controller->get<gameplay1>() : nullptr;
  const bool go = game && game->GOpng && game->GOpng->shown();
  Zone* in = stopZoneAt(s, go);
  float toStop = stopAt - s;
  if (!pressed_ && ((stopKind != Hold::None && stopFor && toStop < 10) || in)) {
    out.pressBrakeButton = true;
    pressed_ = true;
  }
  const bool standing = std::abs(speed) < kStandstill;
  Hold kind = Hold::None;
  ObjectId at = 0;
  if (standing && in) {
    kind = Hold::StopZone;
    at = in->id;
  } else if (standing && stopKind != Hold::None && toStop < 1.5f) {
    kind = stopKind;
    at = stopFor;
  }
  if (kind != Hold::None) {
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
      clear = stood_ > 1.5f && !trafficNear(pos);
    }
    if (clear) {
      if (zone) zone->done = true;
      hold_ = Hold::None;
      holdAt_ = 0;
      pressed_ = false;
    }
  }

  target = std::min(target, std::sqrt(2 * kComfortBrake * std::max(0.0f, toStop - kStopMargin)));
  if (toStop <= kStopMargin) target = 0;

  drive::pedalsFor(target, speed, out.controls);
  return out;
}

}  // namespace kovel
