/*
 * Casts a segment, widened by a radius, against the boxes of a Bullet world and returns the
 * nearest accepted hit. The broadphase gathers objects whose bounds overlap the segment's, then
 * each box is tested in its own frame, where its faces are square to the axes. That change of
 * frame keeps fractions along the segment, so hits on different boxes compare directly.
 */
#include "engine/BoxRayCast.h"

#include <cmath>
#include <vector>

namespace kovel {

namespace {
struct Gather : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*> found;
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Slab test in the box's frame: where the segment enters the box of half-extents `half`.
std::optional<std::pair<float, int>> enter(const btVector3& a, const btVector3& d, const btVector3& half) {
  float in = 0, out = 1;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing by d[i] would blow up, and the segment is between
    // them for its whole length or not at all.
    if (std::fabs(d[i]) < 1e-9f) {
      if (std::fabs(a[i]) > half[i]) return std::nullopt;
      continue;
    }
    float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    // With half 1, a = -3 and d = 4 on this axis, t0 is 0.5 and t1 is 1. The latest entry wins,
    // and its axis names the face hit.
    if (t0 > in) in = t0, axis = i;
    out = std::min(out, t1);
    if (in > out) return std::nullopt;
  }
  if (axis < 0) return std::nullopt;  // starts inside
  return std::make_pair(in, axis);
}
}  // namespace

std::optional<BoxHit> castAgainstBoxes(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                       float radius, const std::function<bool(const btCollisionObject&)>& take) {
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const btVector3 grow(radius, radius, radius);
  Gather g;
  const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(lo - grow, hi + grow, g);
  std::optional<BoxHit> best;
  for (const btCollisionObject* co : g.found) {
    const btCollisionShape* shape = co->getCollisionShape();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE || !take(*co)) continue;
    const auto* box = static_cast<const btBoxShape*>(shape);
    const btTransform& t = co->getWorldTransform();
    btTransform inv = t.inverse();
    btVector3 a = inv * from, b = inv * to;
    // Half-extents with Bullet's margin, which is part of the box's surface.
    btVector3 half = box->getHalfExtentsWithMargin() + grow;
    auto hit = enter(a, b - a, half);
    if (!hit || (best && hit->first >= best->fraction)) continue;
    btVector3 n(0, 0, 0);
    // The normal opposes the travel: moving toward +x enters by the -x face.
    n[hit->second] = (b - a)[hit->second] > 0 ? -1 : 1;
    best = BoxHit{co, hit->first, from.lerp(to, hit->first), t.getBasis() * n};
  }
  return best;
}

}  // namespace kovel
