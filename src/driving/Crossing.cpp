/*
 * Times the walkers' lamps at a crossing and judges the player's car against the people there.
 * start() records the cars once; each update() then sets the lamps from the age of the drivers'
 * red and compares the car's nose with its place in the last frame. People report themselves
 * through setWaiting and setOnIt, and those two lists decide whether the way is owed. Distances to
 * the near edge come from metresTo, measured on the ground along the road's direction.
 */
#include "driving/Crossing.h"

#include <algorithm>
#include <cmath>

#include "driving/DriveControl.h"
#include "driving/FaultLog.h"
#include "driving/VoiceCaption.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/ScriptType.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kPassing = 1.0f;  // m/s: slower than this over the line is creeping up, not passing
constexpr float kCarHalf = 2.1f;  // m from a car's centre to its nose or tail
constexpr float kLaneReach = 1.5f;  // m beside the crossing's ends a car still drives over it

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

bool lit(const Object* lamp) { return lamp && lamp->shown(); }
}  // namespace

Vec2 Crossing::centre() const { return flat(object().position()); }

// A forward axis pointing straight up or down leaves no length on the ground to normalise, so +z
// is used instead.
Vec2 Crossing::along() const {
  Vec2 f = flat(object().rotation() * Vec3(0, 0, 1));
  return glm::length(f) > 0 ? glm::normalize(f) : Vec2(0, 1);
}

void Crossing::start() {
  const Object* player = world().findWithTag("Player");
  player_ = player ? player->id() : 0;
  // The list is made once, so a car that joins the world later does not hold people back.
  cars_.clear();
  world().forEachRoot([&](Object& root) {
    root.forEach([&](Object& o) {
      const auto* mesh = o.get<MeshRenderer>();
      if (mesh && mesh->shape == ShapeKind::Car && o.get<Body>()) cars_.push_back(o.id());
    });
  });
  for (std::size_t i = 0; i < walk.size(); ++i) walk[static_cast<long long>(i)].hide();
}

float Crossing::metresTo(Vec2 p, Vec2 forward) const {
  const Vec2 a = along();
  const Vec2 d = p - centre();
  const float across = std::abs(d.x * a.y - d.y * a.x);
  const float toward = glm::dot(forward, a);
  // With a width of 8, a point over 5.5 m to the side gets the huge value, as does a heading more
  // than 60 degrees off the road's line.
  if (across > width / 2 + kLaneReach || std::abs(toward) < 0.5f) return 1e9f;
  // Coming along the road either way: the near edge is the one facing the car.
  const float s = glm::dot(d, a) * (toward > 0 ? 1.0f : -1.0f);
  // With a depth of 3, a car 10 m short of the centre gets 10 - 1.5 = 8.5 m, from whichever side
  // it comes.
  return -s - depth / 2;
}

bool Crossing::covers(Vec2 p, float margin) const {
  const Vec2 a = along();
  const Vec2 d = p - centre();
  return std::abs(glm::dot(d, a)) <= depth / 2 + margin && std::abs(d.x * a.y - d.y * a.x) <= width / 2 + margin;
}

bool Crossing::owedTheWay() const { return !onIt_.empty() || (zebra() && !waiting_.empty()); }

bool Crossing::carsCanStop() const {
  for (ObjectId id : cars_) {
    const Object* car = world().objectById(id);
    if (!car || !car->shown()) continue;
    const Vec2 pos = flat(car->position());
    if (covers(pos, kCarHalf)) return false;  // on it, or about to be
    const Body* body = car->get<Body>();
    const Vec2 v = body ? flat(body->velocity) : Vec2(0);
    const float speed = glm::length(v);
    // Passing over slow cars also keeps the division by speed below away from zero.
    if (speed < kPassing) continue;
    const float ahead = metresTo(pos, v / speed) - kCarHalf;
    // With a depth of 3 the second test is met below -7.2 m, where the tail has cleared the far
    // edge.
    if (ahead > 1e8f || ahead < -depth - 2 * kCarHalf) continue;  // not coming over it
    // At 10 m/s this is 7.5 m of reaction and 12.5 m of braking; with the margin, a nose nearer
    // than 22 m keeps people at the kerb.
    const float stopping = speed * kReaction + speed * speed / (2 * kCarBrake);
    if (ahead < stopping + kStopMargin) return false;
  }
  return true;
}

// Repeating a report changes nothing, but an id that is not withdrawn keeps a zebra owed the way.
void Crossing::setWaiting(ObjectId person, bool waiting) {
  auto at = std::find(waiting_.begin(), waiting_.end(), person);
  if (waiting && at == waiting_.end()) waiting_.push_back(person);
  if (!waiting && at != waiting_.end()) waiting_.erase(at);
}

void Crossing::setOnIt(ObjectId person, bool on) {
  auto at = std::find(onIt_.begin(), onIt_.end(), person);
  if (on && at == onIt_.end()) onIt_.push_back(person);
  if (!on && at != onIt_.end()) onIt_.erase(at);
}

void Crossing::update() {
  const float dt = static_cast<float>(world().frameTime());
  if (light) {
    const Object* red = light->findChild("Red");
    const bool redOn = lit(red) && light->shown();
    // Only a change from unlit to lit restarts the clock. A red lit from the start adds dt to 1e9
    // and never comes under kWalkFor.
    if (redOn && !redLast_) redFor_ = 0;
    else if (redOn) redFor_ += dt;
    else redFor_ = 1e9f;
    redLast_ = redOn;
    const bool walkNow = redFor_ < kWalkFor;
    if (walkNow != walkShown_) {
      walkShown_ = walkNow;
      for (std::size_t i = 0; i < walk.size(); ++i) walk[static_cast<long long>(i)].setShown(walkNow);
      for (std::size_t i = 0; i < stand.size(); ++i) stand[static_cast<long long>(i)].setShown(!walkNow);
    }
  }

  // The player's car: its nose over the near edge while the way is owed.
  Object* car = world().objectById(player_);
  const CarController* cc = car ? car->get<CarController>() : nullptr;
  if (!cc || !cc->driven()) {
    // Forgetting the last place keeps a drive that begins past the edge from counting as crossing
    // it: the fault test needs a last value under 1e8.
    lastAhead_ = 1e9f;
    return;
  }
  const Vec2 heading = flat(car->rotation() * Vec3(0, 0, 1));
  const Vec2 nose = flat(car->position()) + heading * drive::kNose;
  const Body* body = car->get<Body>();
  const float speed = body ? glm::length(flat(body->velocity)) : 0.0f;
  const float ahead = metresTo(nose, heading);
  if (voice && zebra() && !voiced_ && ahead > 0 && ahead < kVoiceReach) {
    voiced_ = true;
    speak(*voice);
  }
  // True only in the frame where the nose reaches or passes the edge, say from 0.2 to -0.1. The
  // log gets km/h, so 10 m/s is noted as 36.
  if (lastAhead_ > 0 && lastAhead_ < 1e8f && ahead <= 0 && owedTheWay() && speed > kPassing)
    if (FaultLog* log = car->get<FaultLog>()) log->note("crossing", {{"speed", speed * 3.6f}});
  lastAhead_ = ahead;
}

void registerCrossing(ScriptRegistry& r) {
  r.add<Crossing>("Crossing")
      .field("width", &Crossing::width)
      .field("depth", &Crossing::depth)
      .field("light", &Crossing::light)
      .field("stand", &Crossing::stand)
      .field("walk", &Crossing::walk)
      .field("voice", &Crossing::voice);
}

}  // namespace kovel
