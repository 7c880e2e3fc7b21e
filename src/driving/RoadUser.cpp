/*
 * Moves one road user along its points and, for a cyclist, scores how the player's car overtakes
 * it. While waiting, update() looks only at how near the driven car is; after that it spends each
 * frame's travel along the path and hands the car to watchPass(). That keeps one pass open across
 * frames, measured against the rider's direction and the centre line, and notes its faults in the
 * car's FaultLog. Traffic coming the other way is sought among the RoadUsers under the same
 * parent. Being knocked down or reaching the last point ends both moving and watching.
 */
#include "driving/RoadUser.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "driving/FaultLog.h"
#include "driving/Pedestrian.h"
#include "driving/VoiceCaption.h"
#include "platform/Physics.h"
#include "platform/ScriptType.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kCloseBehind = 15;  // m from the car's centre back to the rider that a pass may begin in
constexpr float kWellAhead = 8;     // m of the car's tail past the rider that end a pass
// Further back than kCloseBehind, so a car hovering about 15 m behind does not open and close
// passes by turns.
constexpr float kDroppedBack = 20;  // m behind the rider that end one too
constexpr float kAcross = 6;        // m either side of the road's middle that a car coming is on the road

Vec2 flat(Vec3 v) { return {v.x, v.z}; }
}  // namespace

Vec2 RoadUser::place() const { return flat(object().position()); }

// The cross product with the line's direction gives a signed distance, whose sign is flipped when
// this road user stands on the negative side. Without both line ends the result is huge, so nobody
// ever counts as over the line.
float RoadUser::fromCentreLine(Vec2 p) const {
  if (!lineFrom || !lineTo) return 1e9f;
  const Vec2 a = flat(lineFrom->position()), b = flat(lineTo->position());
  const Vec2 d = glm::length(b - a) > 0 ? glm::normalize(b - a) : Vec2(0, 1);
  auto side = [&](Vec2 q) { return d.x * (q.y - a.y) - d.y * (q.x - a.x); };
  const float mine = side(place());
  return mine < 0 ? -side(p) : side(p);
}

// Projects both points onto the line and tests whether their stretch overlaps 0..len; with p equal
// to q it asks about a single place.
bool RoadUser::solidBetween(Vec2 p, Vec2 q) const {
  if (!lineFrom || !lineTo) return false;
  const Vec2 a = flat(lineFrom->position()), b = flat(lineTo->position());
  const float len = glm::length(b - a);
  if (len <= 0) return false;
  const Vec2 d = (b - a) / len;
  float s0 = glm::dot(p - a, d), s1 = glm::dot(q - a, d);
  if (s0 > s1) std::swap(s0, s1);
  return s1 >= 0 && s0 <= len;
}

void RoadUser::start() {
  const Object* player = world().findWithTag("Player");
  player_ = player ? player->id() : 0;
  next_ = 0;
  passing_ = beside_ = closeRecorded_ = lineRecorded_ = oncomingRecorded_ = false;
  narrowest_ = 1e9f;
  state_ = startWithin > 0 ? State::Waiting : State::Moving;
  const Vec3 f = object().rotation() * Vec3(0, 0, 1);
  way_ = glm::length(flat(f)) > 0 ? glm::normalize(flat(f)) : Vec2(0, 1);
}

void RoadUser::update() {
  if (state_ == State::Down || state_ == State::Arrived) return;
  Object& self = object();
  Object* car = world().objectById(player_);
  if (state_ == State::Waiting) {
    const Vec3 from = startAt ? startAt->position() : self.position();
    const auto* cc = car ? car->get<CarController>() : nullptr;
    // The distance is taken on the ground, so a difference in height does not delay the start.
    if (!cc || !cc->driven() || glm::length(flat(car->position() - from)) > startWithin) return;
    state_ = State::Moving;
    if (voice) speak(*voice);
  }
  // Game time: a paused game holds it where it is.
  float travel = speed * static_cast<float>(world().frameTime());
  // What is left after reaching a point goes into the next leg, so corners cost no time: at 4.5
  // m/s a 0.1 s frame has 0.45 m, and with 0.2 m to the point the other 0.25 m is travelled beyond
  // it.
  while (travel > 0 && next_ < points.size()) {
    const Vec3 to = points[static_cast<long long>(next_)].position();
    const Vec3 d = Vec3(to.x, self.position().y, to.z) - self.position();
    const float left = glm::length(d);
    // A point it already stands on has no direction to normalise; the old way_ and rotation are
    // kept and the point is passed.
    if (left > 1e-4f) {
      way_ = glm::normalize(flat(d));
      self.setRotation(glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)));
    }
    if (left <= travel) {
      self.setPosition(self.position() + d);
      travel -= left;
      ++next_;
    } else {
      self.setPosition(self.position() + d * (travel / left));
      travel = 0;
    }
  }
  if (next_ >= points.size()) state_ = State::Arrived;
  if (cyclist && car) watchPass(*car);
}

float RoadUser::oncomingFrom(Vec2 p, Vec2 forward) {
  float nearest = 1e9f;
  Object* level = object().parent();
  if (!level) return nearest;
  level->forEach([&](Object& o) {
    const RoadUser* other = o.get<RoadUser>();
    // Only movers heading more than 120 degrees away from the car's forward direction count as
    // coming; those still waiting or already arrived do not.
    if (!other || other->cyclist || !other->moving() || glm::dot(other->way(), forward) > -0.5f) return;
    const Vec2 d = other->place() - p;
    const float ahead = glm::dot(d, forward);
    if (ahead > 0 && std::abs(fromCentreLine(other->place())) < kAcross) nearest = std::min(nearest, ahead);
  });
  return nearest;
}

void RoadUser::watchPass(Object& car) {
  const auto* cc = car.get<CarController>();
  if (!cc || !cc->driven()) return;
  const Vec2 p = flat(car.position());
  const Vec2 d = p - place();
  const float along = glm::dot(d, way_);  // the car's centre ahead of the rider
  // A car centred 0.5 m from the line on the rider's side has 0.9 - 0.5 = 0.4 m over it; zero or
  // less means it is wholly on its own side.
  const float overLine = RoadUser::kCarHalfWidth - fromCentreLine(p);  // m of the car over the line
  // Coming up beside the rider, or pulling out close behind them.
  const bool comingBeside = along > -(kCarHalfLength + kRiderHalfLength);
  // The car must still be behind, so one that is already ahead never opens a pass. Within 3 m (the
  // two half lengths) it counts even without crossing the line.
  if (!passing_ && along < 0 && (comingBeside || (overLine > 0 && along > -kCloseBehind))) {
    passing_ = true;
    beside_ = false;
    narrowest_ = 1e9f;
    closeRecorded_ = lineRecorded_ = oncomingRecorded_ = false;
  }
  if (!passing_) return;
  FaultLog* log = car.get<FaultLog>();
  const Body* body = car.get<Body>();
  const float kmh = body ? glm::length(flat(body->velocity)) * 3.6f : 0.0f;
  // Beside the rider: the gap between the car's side and theirs.
  const bool besideNow = std::abs(along) < kCarHalfLength + kRiderHalfLength;
  if (besideNow) {
    // Sideways distance between the two centres. At 2.5 m, less 0.9 for the car and 0.3 for a 0.6
    // m wide rider, the gap is 1.3 m, under the default room of 1.5.
    const float across = std::abs(d.x * way_.y - d.y * way_.x);
    narrowest_ = std::min(narrowest_, across - kCarHalfWidth - width / 2);
  }
  // Judged on the frame the car leaves the rider's side, ahead or back, because only then is the
  // narrowest gap final. beside_ still holds the last frame's answer here, so it must be updated
  // afterwards.
  if (beside_ && !besideNow && !closeRecorded_ && narrowest_ < room) {
    closeRecorded_ = true;
    if (log) log->note("pass-close", {{"gap", narrowest_}, {"speed", kmh}});
  }
  beside_ = besideNow;
  if (overLine > 0) {
    const Vec2 forward = flat(car.rotation() * Vec3(0, 0, 1));
    if (!lineRecorded_ && solidBetween(p, p)) {
      lineRecorded_ = true;
      if (log) log->note("pass-line", {{"speed", kmh}});
    }
    const float coming = oncomingFrom(p, forward);
    if (!oncomingRecorded_ && coming < oncomingNear) {
      oncomingRecorded_ = true;
      if (log) log->note("pass-oncoming", {{"gap", coming}, {"speed", kmh}});
    }
  }
  // A car well ahead but still over the line keeps the pass open, so its line and oncoming faults
  // can still be noted.
  if ((along - kCarHalfLength > kWellAhead && overLine <= 0) || along < -kDroppedBack) passing_ = false;
}

void RoadUser::onTriggerEnter(Object& other) {
  if (!cyclist || state_ == State::Down || !knockedDownBy(object(), other, "cyclist", FailReason::CyclistHit)) return;
  state_ = State::Down;
}

// Only the settings are registered; the running state is left out because start() sets it.
void registerRoadUser(ScriptRegistry& r) {
  r.add<RoadUser>("RoadUser")
      .field("points", &RoadUser::points)
      .field("speed", &RoadUser::speed)
      .field("startAt", &RoadUser::startAt)
      .field("startWithin", &RoadUser::startWithin)
      .field("cyclist", &RoadUser::cyclist)
      .field("width", &RoadUser::width)
      .field("lineFrom", &RoadUser::lineFrom)
      .field("lineTo", &RoadUser::lineTo)
      .field("room", &RoadUser::room)
      .field("oncomingNear", &RoadUser::oncomingNear)
      .field("voice", &RoadUser::voice);
}

}  // namespace kovel
