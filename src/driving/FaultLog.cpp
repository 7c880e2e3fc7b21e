#include "driving/FaultLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driving/Autopilot.h"
#include "driving/DriveControl.h"
#include "driving/LevelState.h"
#include "driving/CarRules.h"
#include "driving/RoadGuide.h"
#include "driving/LevelController.h"
#include "driving/TrafficLight.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/RoadSide.h"
#include "platform/Settings.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kStopEntryKmh = 25;     // faster than this into a stop zone, and it cannot be stopped in
using drive::kNose;
constexpr float kUnknownAhead = 1e9f;  // a light's `ahead` where the car was not coming towards it
constexpr float kLightReach = 9;        // m across the road from a light's line that its light covers
constexpr float kVerge = 1.0f;          // m of kerb and verge beside a road piece a wheel may touch
constexpr int kWheelsOff = 2;           // wheels off the road that make the car off it
constexpr float kNearEnd = 10.0f;       // m from a level's end (a bay beside the road is reached over the verge)
constexpr float kOnRoadAgain = 1.0f;    // s on the road before leaving it again is a new fault
// A careful driver takes these corners at up to 2.5 m/s^2 sideways (the autopilot's hardest), and
// a steering key held through a junction corners at 3 at most; a bend fault is well past both.
constexpr float kBendSideways = 4.0f;   // m/s^2 of sideways acceleration a bend allows
constexpr float kBendCalm = 2.0f;       // m/s^2: under this for kBendCalmFor, the bend is over
constexpr float kBendCalmFor = 1.0f;    // s
constexpr float kTurning = 0.02f;       // rad/s of heading change under which a car goes straight
constexpr float kBendTurn = 0.07f;      // rad the route turns at a point of a bend (about 4 degrees)
constexpr float kBendReach = 10.0f;     // m along the route either side of a bend's point still in it
constexpr float kPullAwayKmh = 5;       // km/h at which the car has pulled away
constexpr float kSignalMovingKmh = 7;   // km/h above which the car is driving on, not waiting to turn
constexpr float kSignalLeftOn = 10;     // s driven with the indicators on and no turn
constexpr float kSignalAhead = 40;      // m before a turn of the route where its signal is given in good time
constexpr float kAlongJump = 10;        // m: a larger step along the route is a jump, not driving

Vec2 flat(Vec3 v) { return {v.x, v.z}; }


std::string formatted(float v, const char* f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, f, static_cast<double>(v));
  return buf;
}
}  // namespace

bool groundLike(const Object& o) {
  const auto* m = o.get<MeshRenderer>();
  if (!m) return true;
  return m->shape == ShapeKind::Plane || m->shape == ShapeKind::Road || m->shape == ShapeKind::RoadCorner;
}

float Fault::number(const std::string& name) const {
  for (auto& [n, v] : numbers)
    if (n == name) return v;
  return 0;
}

float metresAlong(const std::vector<Vec2>& route, Vec2 p) {
  float best = 1e30f, bestS = 0, s = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    Vec2 a = route[i - 1], b = route[i];
    float len = glm::length(b - a);
    float t = len > 0 ? std::clamp(glm::dot(p - a, b - a) / (len * len), 0.0f, 1.0f) : 0.0f;
    float d = glm::length(p - (a + (b - a) * t));
    if (d < best) {
      best = d;
      bestS = s + t * len;
    }
    s += len;
  }
  return bestS;
}

void FaultLog::start() {
  faults_.clear();
  route_.clear();
  roads_.clear();
  lights_.clear();
  backOnRoad_ = kOnRoadAgain;
  const int level = LevelNO;
  if (level < 0 || static_cast<std::size_t>(level) >= game->Levels.size()) return;
  Object& L = game->Levels[level];
  route_ = levelRoute(L);
  bends_.clear();
  for (std::size_t i = 1; i + 1 < route_.size(); ++i) {
    Vec2 a = route_[i] - route_[i - 1], b = route_[i + 1] - route_[i];
    float turn = std::abs(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)));
    if (turn > kBendTurn) bends_.push_back(metresAlong(route_, route_[i]));
  }
  roads_ = roadPieces(L);
  end_.reset();
  if (Object* targets = L.findChild("Targets"))
    if (Object* end = targets->findChild("End")) end_ = flat(end->position());
  L.forEach([&](Object& o) {
    if (o.get<TrafficLight>()) lights_.push_back({&o, 1e9f});
  });
  turns_ = signalledTurns(route_);
  lastAlong_ = -1;
  pulledAway_ = false;
  signalMoving_ = signalLastOn_ = 0;
  signalRecorded_ = false;
}

bool FaultLog::driving() const {
  const auto* car = object().get<CarController>();
  return car && car->driven();
}

float FaultLog::speedKmh() const {
  const Body* b = object().get<Body>();
  return b ? std::hypot(b->velocity.x, b->velocity.z) * 3.6f : 0.0f;
}

void FaultLog::record(const std::string& kind, std::vector<std::pair<std::string, float>> numbers) {
  // A contact that ends the drive is reported to the car's rules first; it still counts.
  if (!driving() && !drivenThisStep_) return;
  Fault f;
  f.kind = kind;
  f.at = world().gameTime();
  f.clock = ticksToSeconds(f.at - engineStart_);
  f.where = object().position();
  f.route = metresAlong(route_, flat(f.where));
  f.numbers = std::move(numbers);
  std::string line = kind + " " + formatted(static_cast<float>(f.clock), "%.2f") + " route=" + formatted(f.route, "%.1f");
  for (auto& [n, v] : f.numbers) line += " " + n + "=" + formatted(v, "%.1f");
  world().emit("fault", line);
  faults_.push_back(std::move(f));
}

void FaultLog::fixedUpdate() {
  drivenThisStep_ = driving();
  if (!started_ && driving()) {
    started_ = true;
    engineStart_ = world().gameTime();
  }
}

void FaultLog::update() {
  if (!driving()) return;
  const float dt = static_cast<float>(world().frameTime());
  watchStopZone();
  watchLights();
  watchWheels(dt);
  watchBends(dt);
  if (signalRules) watchSignals(dt);
}

void FaultLog::onTriggerEnter(Object& other) {
  const std::string& tag = other.tag();
  if (tag == "healthdown") record("hazard", {{"speed", speedKmh()}});
  if (tag == "Enemy") record("no-entry", {{"speed", speedKmh()}});
  if (tag == "HitPng") record("wrong-side", {{"speed", speedKmh()}});
  // The give-way rule looks for the BRAKE pressed before the car is in its zone.
  if (tag == "healthbox" && !CarRules::braked) record("give-way", {{"speed", speedKmh()}});
  if (tag == "Stop") {
    stopZone_ = &other;
    goGiven_ = false;
    if (speedKmh() > kStopEntryKmh) record("stop-fast", {{"speed", speedKmh()}});
  }
}

void FaultLog::onTriggerExit(Object& other) {
  if (&other != stopZone_) return;
  if (!goGiven_) record("stop-early", {{"speed", speedKmh()}});
  stopZone_ = nullptr;
}

void FaultLog::onCollision(Object& other) {
  const std::string& tag = other.tag();
  if (tag == "healthdown") return record("hazard", {{"speed", speedKmh()}});
  if (tag == "Enemy") return record("no-entry", {{"speed", speedKmh()}});
  if (groundLike(other)) return;
  const auto* m = other.get<MeshRenderer>();
  const bool car = m->shape == ShapeKind::Car;
  record(car ? (parkingRules ? "park-car" : "scrape-car") : "scrape", {{"speed", speedKmh()}});
}

void FaultLog::watchStopZone() {
  if (stopZone_ && game->GOpng->shown()) goGiven_ = true;
}

void FaultLog::watchLights() {
  // The car's nose: it is over the line once its front is.
  const Vec2 car = flat(object().position() + object().rotation() * Vec3(0, 0, kNose));
  for (Light& l : lights_) {
    if (!l.light->shown()) {
      l.ahead = kUnknownAhead;
      continue;
    }
    // A light faces the drivers it stands for; its line runs across the road through it.
    Vec2 faces = glm::normalize(flat(l.light->rotation() * Vec3(0, 0, 1)));
    Vec2 d = car - flat(l.light->position());
    float ahead = glm::dot(d, faces);
    // Only for a car coming towards its face: the lights of the cross roads are not the car's.
    Vec2 heading = flat(object().rotation() * Vec3(0, 0, 1));
    float across = glm::dot(heading, faces) < -0.7f ? std::abs(d.x * faces.y - d.y * faces.x) : 1e9f;
    const Object* red = nullptr;
    for (auto& c : l.light->children())
      if (c->name() == "Red") red = c.get();
    // Passed: before its line in the last frame (known: coming towards it then too) and past it now.
    if (l.ahead > 0 && l.ahead < kUnknownAhead && ahead <= 0 && across < kLightReach && red && red->shown())
      record("red-light", {{"speed", speedKmh()}});
    l.ahead = across < kLightReach ? ahead : kUnknownAhead;
  }
}

void FaultLog::watchWheels(float dt) {
  if (roads_.empty()) return;
  if (end_ && glm::length(flat(object().position()) - *end_) < kNearEnd) return;
  int off = 0;
  for (auto& c : object().children())
    if (c->tag() == "Wheel" && !onRoad(roads_, c->position(), kVerge)) ++off;
  if (off >= kWheelsOff) {
    if (!offRoad_ && backOnRoad_ >= kOnRoadAgain) record("off-road", {{"wheels", float(off)}, {"speed", speedKmh()}});
    if (!offRoad_) backOnRoad_ = 0;
    offRoad_ = true;
  } else {
    offRoad_ = false;
    backOnRoad_ += dt;
  }
}

void FaultLog::watchBends(float dt) {
  Vec3 fwd = object().rotation() * Vec3(0, 0, 1);
  float heading = std::atan2(fwd.x, fwd.z);
  if (!haveHeading_ || dt <= 0) {
    lastHeading_ = heading;
    haveHeading_ = dt > 0;
    return;
  }
  float turn = std::remainder(heading - lastHeading_, 2.0f * 3.14159265f);
  lastHeading_ = heading;
  float rate = std::abs(turn) / dt;
  const Body* b = object().get<Body>();
  float speed = b ? std::hypot(b->velocity.x, b->velocity.z) : 0.0f;
  float sideways = rate > kTurning ? speed * rate : 0.0f;
  // A swerve on a straight is not a bend: the route has to turn where the car is.
  const float along = metresAlong(route_, flat(object().position()));
  const bool inBend = std::any_of(bends_.begin(), bends_.end(), [&](float b) { return std::abs(b - along) < kBendReach; });
  if (!inBend) sideways = 0;
  if (sideways > kBendSideways && !bendRecorded_) {
    bendRecorded_ = true;
    record("bend-speed", {{"speed", speed * 3.6f}, {"sideways", sideways}});
  }
  calmFor_ = sideways < kBendCalm ? calmFor_ + dt : 0.0f;
  if (calmFor_ >= kBendCalmFor) bendRecorded_ = false;
}

void FaultLog::watchSignals(float dt) {
  const auto* car = object().get<CarController>();
  if (!car) return;
  const Indicators& stalk = car->indicators;
  const float kmh = speedKmh();

  // Pulling away from the kerb: out into the road, towards its middle.
  if (!pulledAway_ && kmh > kPullAwayKmh) {
    pulledAway_ = true;
    const Signal out = drivesOnLeft(world().settings()) ? Signal::Right : Signal::Left;
    if (stalk.signal() != out) record("pull-away", {{"speed", kmh}});
  }

  // Each turn, as the car comes to where it begins.
  const float along = metresAlong(route_, flat(object().position()));
  if (lastAlong_ >= 0 && along > lastAlong_ && along - lastAlong_ < kAlongJump)
    for (const SignalledTurn& t : turns_)
      if (lastAlong_ < t.turn.from && along >= t.turn.from && stalk.signal() != t.turn.way)
        record(t.exit ? "no-signal-exit" : "no-signal", {{"speed", kmh}});
  lastAlong_ = along;

  // Left on: driven for a while with them on, and no turn has cancelled them.
  if (stalk.signal() == Signal::Off || stalk.onFor() < signalLastOn_) {
    signalMoving_ = 0;
    signalRecorded_ = false;
  }
  signalLastOn_ = stalk.onFor();
  // The signal for the route's turn just ahead is given in good time, however long a queue
  // before the junction keeps it on.
  const bool forTurnAhead = std::any_of(turns_.begin(), turns_.end(), [&](const SignalledTurn& t) {
    return t.turn.way == stalk.signal() && t.turn.from >= along && t.turn.from - along < kSignalAhead;
  });
  if (stalk.signal() != Signal::Off && kmh > kSignalMovingKmh && !forTurnAhead) signalMoving_ += dt;
  if (signalMoving_ >= kSignalLeftOn && !signalRecorded_) {
    signalRecorded_ = true;
    record("signal-on", {{"seconds", stalk.onFor()}, {"speed", kmh}});
  }
}

}  // namespace kovel
