/*
 * Plays the emergency stop and marks the driver's answer to it. start() remembers where the child
 * is to stand and moves them to their hiding place; update() then measures the car's nose against
 * that spot, makes the call, and from then on runs three things side by side: the driver's
 * reaction and stop, the rolling ball, and the child's states from Called to Done. They share the
 * time since the call and the time the car has stood. A knock from the car freezes it all.
 */
#include "driving/RunOut.h"

#include <cmath>

#include "driving/DriveControl.h"
#include "driving/FaultLog.h"
#include "driving/Pedestrian.h"
#include "driving/VoiceCaption.h"
#include "platform/Physics.h"
#include "platform/ScriptType.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kBraking = 0.3f;    // of the pedal: the brake pressed
constexpr float kStanding = 0.3f;   // m/s
constexpr float kBallRadius = 0.15f;
}  // namespace

void RunOut::start() {
  const Object* player = world().findWithTag("Player");
  player_ = player ? player->id() : 0;
  // Read before the move to `from` below; taken afterwards, the stopping place would be the hiding
  // place.
  place_ = object().position();
  const Vec3 f = object().rotation() * Vec3(0, 0, 1);
  way_ = glm::length(Vec3(f.x, 0, f.z)) > 0 ? glm::normalize(Vec3(f.x, 0, f.z)) : Vec3(0, 0, 1);
  state_ = State::Waiting;
  since_ = stood_ = 0;
  reaction_ = -1;
  stopped_ = passed_ = ballRolling_ = false;
  if (from) object().setPosition(from->position());
}

bool RunOut::moveTowards(Object& o, Vec3 to, float metres) {
  const Vec3 d = to - o.position();
  const float left = glm::length(d);
  // Landing exactly on the target avoids overshoot, and also catches a distance of zero before the
  // division below.
  if (left <= metres) {
    o.setPosition(to);
    return true;
  }
  o.setPosition(o.position() + d * (metres / left));
  return false;
}

void RunOut::update() {
  if (state_ == State::Down) return;
  Object& self = object();
  Object* car = world().objectById(player_);
  const CarController* cc = car ? car->get<CarController>() : nullptr;
  if (!cc) return;
  // Game time: a paused game holds everyone where they are.
  const float dt = static_cast<float>(world().frameTime());
  const Body* body = car->get<Body>();
  const float speed = body ? glm::length(Vec3(body->velocity.x, 0, body->velocity.z)) : 0.0f;
  const Vec3 nose = car->position() + car->rotation() * Vec3(0, 0, drive::kNose);
  // Measured along the road only, so the car's position across the lane does not matter. It is
  // positive before the child's place and negative once the nose is past it.
  const float toPlace = glm::dot(place_ - nose, way_);  // metres the nose has still to go

  if (state_ == State::Waiting) {
    // A car that is already past the place never triggers the call.
    if (!cc->driven() || toPlace <= 0 || toPlace > callWithin) return;
    state_ = State::Called;
    since_ = 0;
    calledAt_ = speed * 3.6f;
    if (voice) speak(*voice);
    ballRolling_ = static_cast<bool>(ball) && static_cast<bool>(ballTo);
  }

  since_ += dt;
  // The driver's answer, while the drive lasts.
  if (cc->driven()) {
    // Braking, or already standing (nothing to brake for).
    if (reaction_ < 0 && (cc->taken().brake >= kBraking || speed < kStanding)) {
      reaction_ = since_;
      // The speed noted is the one at the call, since by now the car may have slowed. With the
      // default 1.5 s, a brake pressed after 1.7 s is noted and one after 1.2 s is not.
      if (reaction_ > slowReaction)
        if (FaultLog* log = car->get<FaultLog>()) log->note("slow-reaction", {{"seconds", reaction_}, {"speed", calledAt_}});
    }
    // Moving again restarts the standing time, while stopped_ below stays set, so a car that
    // stopped once and then drives past is not marked for no-stop.
    stood_ = speed < kStanding ? stood_ + dt : 0.0f;
    stopped_ |= speed < kStanding;
    if (!passed_ && toPlace < 0) {
      passed_ = true;
      if (!stopped_)
        if (FaultLog* log = car->get<FaultLog>()) log->note("no-stop", {{"speed", speed * 3.6f}});
    }
  }

  if (ballRolling_) {
    Object& b = *ball;
    const float metres = ballSpeed * dt;
    const Vec3 was = b.position();
    ballRolling_ = !moveTowards(b, ballTo->position(), metres);
    // Rolling, not sliding: turned about the axis across its way by the distance over its radius.
    const Vec3 d = b.position() - was;
    // Without movement there is no axis to normalise, as on a paused frame.
    if (glm::length(d) > 1e-5f) {
      const Vec3 axis = glm::normalize(glm::cross(Vec3(0, 1, 0), d));
      // At 5 m/s a 0.02 s frame rolls 0.1 m, which over a 0.15 m radius is about 0.67 rad.
      // Multiplying on the left turns the ball about the world's axis, whatever its present
      // rotation.
      b.setRotation(glm::angleAxis(glm::length(d) / kBallRadius, axis) * b.rotation());
    }
  }

  float walked = 0;
  // Turns the child towards the target, takes one step and records the distance in `walked`, which
  // drives the legs; in the states that do not call it, `walked` stays 0.
  auto go = [&](Vec3 to, float pace) {
    const Vec3 d = to - self.position();
    if (std::hypot(d.x, d.z) > 1e-4f) self.setRotation(glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)));
    const Vec3 before = self.position();
    const bool there = moveTowards(self, to, pace * dt);
    walked = glm::length(self.position() - before);
    return there;
  };
  switch (state_) {
    case State::Called:
      if (since_ >= runAfter) state_ = State::Running;
      break;
    case State::Running:
      if (go(Vec3(place_.x, self.position().y, place_.z), runSpeed)) {
        state_ = State::Frozen;
        // Standing in the lane, facing the car.
        self.setRotation(glm::angleAxis(std::atan2(-way_.x, -way_.z), Vec3(0, 1, 0)));
      }
      break;
    case State::Frozen:
      // stood_ counts from the call, not from the child's arrival, so if the car has already stood
      // long enough the child moves on the next frame. The other two conditions release them when
      // the car has gone by or the drive has ended.
      if (stood_ >= standFor || passed_ || cc->over()) state_ = State::WalkingOn;
      break;
    case State::WalkingOn:
      // With no far kerb set, the child finishes where they stand.
      if (!across || go(Vec3(across->position().x, self.position().y, across->position().z), walkSpeed))
        state_ = State::Done;
      break;
    default: break;
  }
  swingLimbs(self, phase_, walked);
  if (walked == 0 && phase_ != 0) {
    phase_ = 0;  // legs together when standing
    swingLimbs(self, phase_, 0);
  }
}

void RunOut::onTriggerEnter(Object& other) {
  // Once down, further contacts are ignored, so one fall is handled once.
  if (state_ == State::Down || !knockedDownBy(object(), other)) return;
  state_ = State::Down;
}

void registerRunOut(ScriptRegistry& r) {
  r.add<RunOut>("RunOut")
      .field("from", &RunOut::from)
      .field("across", &RunOut::across)
      .field("ball", &RunOut::ball)
      .field("ballTo", &RunOut::ballTo)
      .field("voice", &RunOut::voice)
      .field("callWithin", &RunOut::callWithin)
      .field("runAfter", &RunOut::runAfter)
      .field("runSpeed", &RunOut::runSpeed)
      .field("walkSpeed", &RunOut::walkSpeed)
      .field("ballSpeed", &RunOut::ballSpeed)
      .field("standFor", &RunOut::standFor)
      .field("slowReaction", &RunOut::slowReaction);
}

}  // namespace kovel
