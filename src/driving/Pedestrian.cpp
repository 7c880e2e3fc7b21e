/*
 * Moves a person round a loop of points as a small state machine. update() spends each frame's
 * distance along the path and calls arrive() at every point reached; arrive() picks the next leg
 * and, if a crossing covers it, switches to Waiting. update() then polls that crossing until it
 * may go, and the next arrive() releases it. at_ ties these together: it is set while waiting or
 * crossing, and the marks left on the crossing must be cleared before it is dropped. Down is final
 * until start() runs again.
 */
#include "driving/Pedestrian.h"

#include <cmath>

#include "driving/Crossing.h"
#include "driving/FaultLog.h"
#include "driving/CarRules.h"
#include "platform/Physics.h"
#include "platform/ScriptType.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kPi = 3.14159265f;

// The touching object may be a part of the car, so its parents are searched for the tag.
Object* playerCarOf(Object& touched) {
  for (Object* o = &touched; o; o = o->parent())
    if (o->tag() == "Player") return o;
  return nullptr;
}

void turnAboutX(Object* joint, float radians) {
  if (joint) joint->setLocalPose(joint->localPosition(), glm::angleAxis(radians, Vec3(1, 0, 0)));
}
}  // namespace

void Pedestrian::start() {
  state_ = startWithin > 0 ? State::Standing : State::Walking;
  const Object* player = world().findWithTag("Player");
  player_ = player ? player->id() : 0;
  // The first walk goes to point 0 from wherever the person stands, and no crossing is looked for
  // on that stretch.
  next_ = 0;
  at_ = nullptr;
}

Crossing* Pedestrian::crossingOn(std::size_t from) const {
  if (points.size() < 2) return nullptr;
  const Vec3 a = points[static_cast<long long>(from % points.size())].position();
  const Vec3 b = points[static_cast<long long>((from + 1) % points.size())].position();
  // A leg belongs to a crossing when its midpoint lies on it, so the points either side should sit
  // about evenly from the road's middle.
  const Vec2 mid{(a.x + b.x) / 2, (a.z + b.z) / 2};
  for (std::size_t i = 0; i < crossings.size(); ++i)
    if (Crossing* c = crossings[static_cast<long long>(i)].get<Crossing>(); c && c->covers(mid)) return c;
  return nullptr;
}

void swingLimbs(Object& self, float& phase, float metres) {
  // A full stride of 1.4 m is one sine cycle: after 0.35 m the phase is a quarter turn and the
  // legs are at their full 0.45 rad. Each arm swings against the leg on its own side.
  phase = std::fmod(phase + metres * 2 * kPi / Pedestrian::kStride, 2 * kPi);
  const float s = std::sin(phase);
  turnAboutX(self.findChild("HipL"), s * Pedestrian::kLegSwing);
  turnAboutX(self.findChild("HipR"), -s * Pedestrian::kLegSwing);
  turnAboutX(self.findChild("ShoulderL"), -s * Pedestrian::kArmSwing);
  turnAboutX(self.findChild("ShoulderR"), s * Pedestrian::kArmSwing);
}

void Pedestrian::swing(float metres) { swingLimbs(object(), phase_, metres); }

void Pedestrian::arrive() {
  // The old crossing is released before the next leg is looked up, since at_ may be given a new
  // one below.
  if (state_ == State::Crossing && at_) at_->setOnIt(object().id(), false);
  at_ = nullptr;
  const std::size_t reached = next_;
  next_ = (next_ + 1) % points.size();
  state_ = State::Walking;
  if (Crossing* c = crossingOn(reached)) {
    at_ = c;
    state_ = State::Waiting;
    c->setWaiting(object().id(), true);
  }
}

void Pedestrian::update() {
  if (points.empty() || state_ == State::Down) return;
  Object& self = object();
  if (state_ == State::Standing) {
    const Object* car = world().objectById(player_);
    // Without a car the person goes on standing.
    if (!car || glm::length(car->position() - self.position()) > startWithin) return;
    state_ = State::Walking;
  }
  if (state_ == State::Waiting) {
    // A zebra needs only that the cars can stop; elsewhere WALK must show as well.
    const bool mayGo = at_->carsCanStop() && (at_->zebra() || at_->walkShown());
    if (!mayGo) {
      // Standing still at the kerb, legs together.
      if (phase_ != 0) {
        phase_ = 0;
        swing(0);
      }
      return;
    }
    at_->setWaiting(self.id(), false);
    at_->setOnIt(self.id(), true);
    state_ = State::Crossing;
  }
  // Game time: a paused game holds everyone where they are.
  float travel = (state_ == State::Crossing ? crossSpeed : speed) * static_cast<float>(world().frameTime());
  const float walked = travel;
  // Reaching a kerb ends the walk with distance unspent, and only what was walked swings the
  // limbs: with 0.026 m to go and the kerb 0.01 m off, the legs get 0.01 m.
  while (travel > 0 && state_ != State::Waiting) {
    const Vec3 from = self.position();
    const Vec3 to = points[static_cast<long long>(next_)].position();
    const Vec3 d = to - from;
    const float left = glm::length(d);
    // With no distance on the ground there is no direction to turn to, so the old heading stays.
    if (std::hypot(d.x, d.z) > 1e-4f) self.setRotation(glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)));
    if (left <= travel) {
      self.setPosition(to);
      travel -= left;
      arrive();
    } else {
      self.setPosition(from + d * (travel / left));
      travel = 0;
    }
  }
  swing(walked - travel);
}

bool knockedDownBy(Object& self, Object& other, const char* kind, FailReason why) {
  Object* car = playerCarOf(other);
  if (!car) return false;
  const CarController* cc = car->get<CarController>();
  // Both refusals come before anything is changed, so a false result leaves the person upright.
  if (!cc || cc->over()) return false;
  // Knocked over, lying on the road.
  self.setPosition(Vec3(self.position().x, 0.25f, self.position().z));
  // Multiplied on the right, the quarter turn is about the person's own x axis, so they fall the
  // way they face.
  self.setRotation(self.rotation() * glm::angleAxis(kPi / 2, Vec3(1, 0, 0)));
  const auto* body = car->get<Body>();
  const float kmh = body ? std::hypot(body->velocity.x, body->velocity.z) * 3.6f : 0.0f;
  if (FaultLog* log = car->get<FaultLog>()) log->note(kind, {{"speed", kmh}});
  if (CarRules* rules = car->get<CarRules>()) rules->failLevel(why);
  return true;
}

void Pedestrian::onTriggerEnter(Object& other) {
  if (state_ == State::Down || !knockedDownBy(object(), other)) return;
  // Both marks are cleared whichever applied, because update() does nothing once Down and would
  // never clear them.
  if (at_) {
    at_->setWaiting(object().id(), false);
    at_->setOnIt(object().id(), false);
  }
  state_ = State::Down;
}

void registerPedestrian(ScriptRegistry& r) {
  r.add<Pedestrian>("Pedestrian")
      .field("points", &Pedestrian::points)
      .field("crossings", &Pedestrian::crossings)
      .field("speed", &Pedestrian::speed)
      .field("crossSpeed", &Pedestrian::crossSpeed)
      .field("startWithin", &Pedestrian::startWithin);
}

}  // namespace kovel
