#pragma once
// Exact casts against the physics world's boxes. Bullet's own ray test against a box is an
// approximation whose error grows with the box: on a ground box hundreds of metres across it
// now and then misses. Every collider of this backend is a box, so the casts here are exact:
// a ray (or a sphere, against the boxes grown by its radius) from `from` to `to`.
#include <functional>
#include <optional>

#include <btBulletCollisionCommon.h>

namespace kovel {

struct BoxHit {
  const btCollisionObject* object = nullptr;
  float fraction = 1;  // of the way from `from` to `to`
  btVector3 point;
  btVector3 normal;    // of the face hit, in the world
};

// The nearest box that `take` accepts; boxes the cast starts inside of are not hit.
std::optional<BoxHit> castAgainstBoxes(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                       float radius, const std::function<bool(const btCollisionObject&)>& take);

}  // namespace kovel
