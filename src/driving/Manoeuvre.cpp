/*
 * Judges frame by frame whether the player's car stands parked in a rectangle on the ground, and
 * notes faults on the way. start() finds the car and clears the state; update() measures wheels,
 * angle and speed, feeds two timers and calls finish() once the parked one is full. finish() sets
 * done_, after which update() returns at once and notes nothing more. A space marked last first
 * asks its siblings' parked().
 */
#include "driving/Manoeuvre.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "driving/CarRules.h"
#include "driving/FaultLog.h"
#include "driving/VoiceCaption.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/ScriptType.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kStill = 0.2f;    // m/s: slower than this the car stands
constexpr float kMoving = 0.3f;   // m/s along its heading: it goes one way or the other

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

// Whether p lies over the footprint of a box-shaped object (its mesh's size, scaled).
bool over(const Object& box, Vec3 p) {
  const auto* mesh = box.get<MeshRenderer>();
  if (!mesh) return false;
  const Vec3 half = mesh->size * box.scale() * 0.5f;
  // The inverse rotation brings p into the box's own axes, so a turned kerb is measured along its
  // own sides; height is not compared.
  const Vec3 l = glm::inverse(box.rotation()) * (p - box.position());
  return std::abs(l.x) < half.x && std::abs(l.z) < half.z;
}
}  // namespace

void Manoeuvre::start() {
  const Object* player = world().findWithTag("Player");
  player_ = player ? player->id() : 0;
  done_ = voiced_ = movesRecorded_ = outsideRecorded_ = onKerb_ = false;
  parkedFor_ = standFor_ = 0;
  lastWay_ = changes_ = 0;
  if (done) done->hide();
}

Vec2 Manoeuvre::middle() const { return flat(object().position()); }

Vec2 Manoeuvre::facing() const {
  const Vec2 f = flat(object().rotation() * Vec3(0, 0, 1));
  // An object whose z axis points straight up or down has no direction on the ground, and
  // normalizing a zero vector would give NaN.
  return glm::length(f) > 0 ? glm::normalize(f) : Vec2(0, 1);
}

bool Manoeuvre::inside(Vec2 p) const {
  const Vec2 a = facing(), d = p - middle();
  // The dot product is the distance along the space, the cross product the distance across it.
  // Facing (0, 1) with length 5.6 and width 3, an offset of (1, 2) gives 2 < 2.8 and 1 < 1.5:
  // inside.
  return std::abs(glm::dot(d, a)) < length / 2 && std::abs(d.x * a.y - d.y * a.x) < width / 2;
}

float Manoeuvre::angleOf(Vec2 heading) const {
  // Rounding can take the dot product of two unit vectors just past 1, where acos gives NaN.
  return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(heading), facing()), -1.0f, 1.0f)));
}

void Manoeuvre::update() {
  Object* car = world().objectById(player_);
  const CarController* cc = car ? car->get<CarController>() : nullptr;
  if (!cc || !cc->driven() || done_) return;
  FaultLog* log = car->get<FaultLog>();
  const float dt = static_cast<float>(world().frameTime());
  const Vec2 pos = flat(car->position());
  const Vec2 heading = glm::normalize(flat(car->rotation() * Vec3(0, 0, 1)));
  const Body* body = car->get<Body>();
  const Vec2 v = body ? flat(body->velocity) : Vec2(0);
  const float along = glm::dot(v, heading);
  const float distance = glm::length(pos - middle());

  if (voice && !voiced_ && distance < kVoiceReach) {
    voiced_ = true;
    speak(*voice);
  }

  int in = 0, onKerb = 0;
  for (auto& c : car->children()) {
    if (c->tag() != "Wheel") continue;
    if (inside(flat(c->position()))) ++in;
    if (kerb && over(*kerb, c->position())) ++onKerb;
  }
  const float angle = angleOf(heading);
  const bool still = glm::length(v) < kStill;

  // Noted when the first wheel goes up, and again only after every wheel has been off the kerb.
  if (onKerb > 0 && !onKerb_ && log) log->note("kerb", {{"speed", glm::length(v) * 3.6f}, {"wheels", float(onKerb)}});
  onKerb_ = onKerb > 0;

  // Forwards and back near the space: each change past the first is a correction.
  if (distance < std::max(width, length) / 2 + kNear) {
    const int way = along > kMoving ? 1 : along < -kMoving ? -1 : 0;
    // Forwards, reverse, forwards, reverse makes three changes, so two corrections, still allowed;
    // one more change makes three and is noted. A stop leaves lastWay_ alone, so halting and going
    // on the same way is no change.
    if (way != 0 && lastWay_ != 0 && way != lastWay_) ++changes_;
    if (way != 0) lastWay_ = way;
    if (changes_ - 1 > kMostCorrections && !movesRecorded_ && log) {
      movesRecorded_ = true;
      log->note("park-moves", {{"corrections", float(changes_ - 1)}});
    }
  }

  const bool parkedNow = in == 4 && angle < kStraight && still;
  // One frame out of line, moving or with a wheel outside puts the hold back to zero.
  parkedFor_ = parkedNow ? parkedFor_ + dt : 0.0f;
  standFor_ = still && in > 0 && !parkedNow ? standFor_ + dt : 0.0f;
  if (standFor_ >= kStandOutside && !outsideRecorded_ && log) {
    outsideRecorded_ = true;
    log->note("park-outside", {{"wheels", float(4 - in)}, {"angle", angle}});
  }
  if (parkedFor_ >= kHold) finish();
}

void Manoeuvre::finish() {
  if (last) {
    // The level is won only with every space of it parked in.
    bool all = true;
    if (Object* level = object().parent())
      level->forEach([&](Object& o) {
        if (const auto* m = o.get<Manoeuvre>(); m && m != this && !m->parked()) all = false;
      });
    // done_ stays false here, so update() calls again on each frame the car stays parked, and the
    // car must be standing in this space when the win comes.
    if (!all) return;
  }
  done_ = true;
  if (done) done->show();
  if (last)
    if (CarRules* rules = CarRules::manager) rules->run(rules->Parkingcomplete());
}

void registerManoeuvre(ScriptRegistry& r) {
  r.add<Manoeuvre>("Manoeuvre")
      .field("width", &Manoeuvre::width)
      .field("length", &Manoeuvre::length)
      .field("last", &Manoeuvre::last)
      .field("done", &Manoeuvre::done)
      .field("kerb", &Manoeuvre::kerb)
      .field("voice", &Manoeuvre::voice);
}

}  // namespace kovel
