#include "platform/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/Rendering.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

Quat lookRotation(Vec3 d) {
  if (glm::length(d) < 1e-6f) return Quat(1, 0, 0, 0);
  d = glm::normalize(d);
  Vec3 up = std::abs(d.y) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // glm looks along -Z; our objects look along +Z.
  return glm::quatLookAt(-d, up);
}

namespace {
// The camera looks at this point above the car's origin (m), and keeps this far from walls: its
// near plane stays out of them.
constexpr float kLookHeight = 1.0f;
constexpr float kWallGap = 0.3f;
}  // namespace

Pose followStep(const Pose& cam, Vec3 carPos, Quat carRot, const CarCamera& p, float dt, const ClearWay& clearWay) {
  Vec3 fwd = carRot * Vec3(0, 0, 1);
  Vec3 flat(fwd.x, 0, fwd.z);
  flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : Vec3(0, 0, 1);
  Vec3 want = carPos - flat * p.distance + Vec3(0, p.height, 0);
  Pose out = cam;
  float reach = 4 * (p.distance + p.height) + 10;
  if (glm::distance(cam.position, want) > reach || dt <= 0) {
    out.position = want;
  } else {
    float k = 1 - std::exp(-std::max(0.0f, p.smoothing) * dt);
    out.position = cam.position + (want - cam.position) * k;
  }
  const Vec3 look = carPos + Vec3(0, kLookHeight, 0);
  if (clearWay) {
    float f = std::clamp(clearWay(look, out.position, kWallGap), 0.0f, 1.0f);
    if (f < 1) out.position = look + (out.position - look) * f;
  }
  out.rotation = lookRotation(look - out.position);
  return out;
}

namespace {
template <class F>
void forEachShown(World& world, F&& f) {
  static thread_local std::vector<Object*> todo;  // kept from frame to frame: no allocation
  todo.clear();
  world.forEachRoot([&](Object& root) { todo.push_back(&root); });
  while (!todo.empty()) {
    Object* o = todo.back();
    todo.pop_back();
    if (!o->shownSelf()) continue;
    f(*o);
    for (auto& c : o->children()) todo.push_back(c.get());
  }
}
}  // namespace

Crown treeCrown(Vec3 position, Vec3 size) {
  // As Shapes draws a tree: foliage from 22% of its height up to its top, as wide as the shape.
  const float h = size.y;
  return {position + Vec3(0, -h / 2 + 0.22f * h, 0), std::max(size.x, size.z) / 2, position.y + h / 2};
}

float clearOfCrowns(const std::vector<Crown>& crowns, Vec3 from, Vec3 to, float gap) {
  const float length = glm::distance(from, to);
  if (crowns.empty() || length < 1e-4f) return 1;
  const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.1f)));
  // Only the crowns within reach of the way are looked at step by step.
  float clear = 1;
  for (const Crown& c : crowns) {
    const float reach = c.radius + gap + length;
    if (glm::distance(Vec2(c.base.x, c.base.z), Vec2(from.x, from.z)) > reach) continue;
    for (int i = 0; i <= steps; ++i) {
      const float t = float(i) / steps;
      if (t >= clear) break;
      const Vec3 p = from + (to - from) * t;
      if (p.y < c.base.y - gap || p.y > c.top + gap) continue;
      const float height = std::max(c.top - c.base.y, 1e-3f);
      const float r = c.radius * std::clamp((c.top - p.y) / height, 0.0f, 1.0f) + gap;
      if (glm::distance(Vec2(p.x, p.z), Vec2(c.base.x, c.base.z)) < r) {
        clear = std::max(0.0f, t - 1.0f / steps);
        break;
      }
    }
  }
  return clear;
}

namespace {
// What a frame's cameras and animators work on, gathered in one walk of the shown objects.
struct Moving {
  std::vector<Crown> crowns;
  std::vector<Object*> cameras, animated;
};

Moving& gather(World& world, bool cameras, bool animators) {
  static Moving m;  // kept from frame to frame: a steady frame allocates nothing
  m.crowns.clear();
  m.cameras.clear();
  m.animated.clear();
  forEachShown(world, [&](Object& o) {
    if (cameras) {
      if (const auto* r = o.get<MeshRenderer>(); r && r->enabled && r->shape == ShapeKind::Tree)
        m.crowns.push_back(treeCrown(o.position(), r->size));
      if (auto* cc = o.get<CarCamera>(); cc && !cc->target.empty()) m.cameras.push_back(&o);
    }
    if (animators && o.get<Animator>()) m.animated.push_back(&o);
  });
  return m;
}

void follow(World& world, const Moving& m, float dt, const ClearWay& clearWay) {
  for (Object* o : m.cameras) {
    const CarCamera& cc = *o->get<CarCamera>();
    Object* car = world.find(cc.target);
    if (!car) continue;
    const ClearWay way = [&](Vec3 from, Vec3 to, float radius) {
      float f = clearWay ? clearWay(from, to, radius) : 1.0f;
      return std::min(f, clearOfCrowns(m.crowns, from, to, radius));
    };
    Pose p = followStep({o->position(), o->rotation()}, car->position(), car->rotation(), cc, dt, way);
    o->setPosition(p.position);
    o->setRotation(p.rotation);
  }
}

void ease(const Moving& m, float dt) {
  for (Object* op : m.animated) {
    Object& o = *op;
    auto* a = o.get<Animator>();
    for (auto& [name, motion] : a->motions) {
      if (!a->getBool(name)) continue;
      Vec3 r = motion.turnToDegrees;
      Quat q = glm::angleAxis(glm::radians(r.y), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(r.x), Vec3(1, 0, 0)) *
               glm::angleAxis(glm::radians(r.z), Vec3(0, 0, 1));
      // About 99% of the way in `seconds`.
      float k = 1 - std::exp(-4.6f * dt / std::max(0.01f, motion.seconds));
      o.setLocalPose(glm::mix(o.localPosition(), motion.moveTo, k), glm::slerp(o.localRotation(), q, k));
      break;  // the first parameter that holds
    }
  }
}
}  // namespace

void followCars(World& world, float dt, const ClearWay& clearWay) { follow(world, gather(world, true, false), dt, clearWay); }

void easeAnimators(World& world, float dt) {
  if (dt > 0) ease(gather(world, false, true), dt);
}

void moveCamerasAndAnimators(World& world, float dt, const ClearWay& clearWay) {
  const Moving& m = gather(world, true, dt > 0);
  follow(world, m, dt, clearWay);
  if (dt > 0) ease(m, dt);
}

}  // namespace kovel
