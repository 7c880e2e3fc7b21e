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

using drive::kComfortBrake;
using drive::kFirmBrake;

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

bool hasScript(const Object& o, const std::string& type) {
  if (!(o.componentKinds() & kComponentKind<Script>)) return false;
  for (auto& c : o.components())
    if (const auto* s = componentAs<const Script>(c.get()); s && s->typeName() == type) return true;
  return false;
}

// The cheap tests first: most objects of a level have no trigger volume.
bool isTriggerTagged(const Object& o, const char* tag) {
  const auto* box = o.get<BoxCollider>();
  return box && box->trigger && box->enabled() && o.tag() == tag;
}

const Object* childNamed(const Object& o, const std::string& name) {
  for (auto& c : o.children())
    if (c->name() == name) return c.get();
  return nullptr;
}

// Each object of the tree under `o` that is shown with its parents; a hidden branch (the levels
// not being played) is passed over whole. `o`'s own parents must be shown.
template <class F>
void forEachShown(Object& o, F&& f) {
  if (!o.shownSelf()) return;
  f(o);
  for (auto& c : o.children()) forEachShown(*c, f);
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
  route_.clear();
  along_.clear();
  segment_ = 0;
  hold_ = Hold::None;
  holdAt_ = nullptr;
  stood_ = 0;
  pressed_ = false;
  done_.clear();
  seen_.clear();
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
    }
  }
  return car_ && level_ && route_.size() >= 2 && along_.back() > 0;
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
  float s = track.project(pos, nullptr, segment_ + 1, segment_ + 4);
  if (loop_ && segment_ + 3 >= route_.size() - 1) {
    float off = 0;
    float again = track.project(pos, &off, 1, 3);
    if (off < 3 && again < 10) {
      s = again;
      done_.clear();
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
  const Object* stopFor = nullptr;
  Hold stopKind = Hold::None;
  if (!loop_) stopAt = track.length();
  // A stop point counts until the car is `overrun` metres past it.
  auto consider = [&](float at, const Object* why, Hold kind, float overrun = 1.0f) {
    if (at > s - overrun && at < stopAt) {
      stopAt = at;
      stopFor = why;
      stopKind = kind;
    }
  };
  auto ahead = [&](const Object& o, float reach, float& at) {
    float off = 0;
    at = track.project(flat(o.position()), &off);
    if (loop_ && at < s - 5) at += track.length();
    return off < reach && at > s - 2 && at - s < kLookAhead;
  };
  // The other cars and which of them move, from where they were in the last frame.
  std::vector<Vec2> moving;
  std::unordered_map<ObjectId, Vec2> seen;
  world.forEachRoot([&](Object& root) {
    forEachShown(root, [&](Object& o) {
      const auto* mesh = o.get<MeshRenderer>();
      if (&o == car_ || !mesh || mesh->shape != ShapeKind::Car) return;
      Vec2 p = flat(o.position());
      seen[o.id()] = p;
      auto last = seen_.find(o.id());
      if (dt > 0 && last != seen_.end() && glm::length(p - last->second) / dt > kMoving) moving.push_back(p);
    });
  });
  seen_ = std::move(seen);
  auto trafficNear = [&](Vec2 at) {
    for (Vec2 m : moving)
      if (glm::length(m - at) < kGiveWayReach) return true;
    return false;
  };
  // Give-way points: slow to look, and stop while a car is coming.
  for (Vec2 g : levelGiveWays(*level_)) {
    float off = 0;
    float at = track.project(g, &off);
    if (loop_ && at < s - 5) at += track.length();
    if (off > 3 || at < s - 1 || at - s > kLookAhead) continue;
    target = std::min(target, std::sqrt(kGiveWaySpeed * kGiveWaySpeed + 2 * kComfortBrake * std::max(0.0f, at - s)));
    if (trafficNear(g) || (hold_ == Hold::GiveWay && holdAt_ == nullptr)) consider(at, nullptr, Hold::GiveWay);
  }
  forEachShown(*level_, [&](Object& o) {
    if (o.id() == car_->id()) return;
    float at = 0;
    bool isDone = std::find(done_.begin(), done_.end(), &o) != done_.end();
    if (isTriggerTagged(o, "Stop") && !isDone && ahead(o, 5, at)) consider(at + 1.0f, &o, Hold::StopZone);
    if (isTriggerTagged(o, "healthbox") && !isDone && ahead(o, 5, at)) consider(at + 1.5f, &o, Hold::GiveWay);
    if (hasScript(o, "lIGHTS") && ahead(o, 8, at) && at - s < kLightReach) {
      Vec2 faces = flat(o.rotation() * Vec3(0, 0, 1));
      const Object* red = childNamed(o, "Red");
      const Object* yellow = childNamed(o, "Yellow");
      bool towardsCar = glm::dot(faces, forward) < -0.7f;
      float stopLine = at - kBeforeLight;
      bool canStop = stopLine - s > speed * speed / (2 * kFirmBrake);
      if (towardsCar && ((red && red->shown()) || (yellow && yellow->shown() && canStop)))
        consider(stopLine, &o, Hold::None, kBeforeLight - kNoseToLight);
      // Green turns to red at once: near the line, only so fast that a firm stop is still possible.
      if (towardsCar && stopLine > s) target = std::min(target, std::sqrt(2 * kFirmBrake * (stopLine - s)));
    }
    // Another car standing or driving in the lane ahead.
    const auto* box = o.get<BoxCollider>();
    if (o.get<MeshRenderer>() && o.get<MeshRenderer>()->shape == ShapeKind::Car && box && !box->trigger &&
        ahead(o, kLaneHalf, at))
      consider(at - kCarClearance, &o, Hold::None);
  });

  // A stop zone or give-way: brake there (the on-screen BRAKE the rules look for, pressed as
  // the car reaches it) and wait for GO, or until the way is clear.
  float toStop = stopAt - s;
  if (stopKind != Hold::None && stopFor && toStop < 10 && !pressed_) {
    out.pressBrakeButton = true;
    pressed_ = true;
  }
  if (stopKind != Hold::None && toStop < 1.5f && std::abs(speed) < kStandstill) {
    if (hold_ != stopKind || holdAt_ != stopFor) stood_ = 0;
    hold_ = stopKind;
    holdAt_ = stopFor;
    stood_ += dt;
    bool clear = false;
    if (stopKind == Hold::StopZone) {
      Object* controller = world.find("Controller");
      auto* game = controller ? controller->get<gameplay1>() : nullptr;
      // GO comes a few seconds after the stop; should it not (the zone's rule missed the
      // brake), the driver does not stand there for ever.
      clear = (game && game->GOpng && game->GOpng->shown()) || stood_ > kLongestWaitForGo;
    } else {
      // Give way to every car moving near the junction.
      clear = stood_ > 1.5f && !trafficNear(pos);
    }
    if (clear) {
      if (stopFor) done_.push_back(stopFor);
      hold_ = Hold::None;
      holdAt_ = nullptr;
      pressed_ = false;
    }
  }

  target = std::min(target, std::sqrt(2 * kComfortBrake * std::max(0.0f, toStop - kStopMargin)));
  if (toStop <= kStopMargin) target = 0;

  drive::pedalsFor(target, speed, out.controls);
  return out;
}

}  // namespace kovel
