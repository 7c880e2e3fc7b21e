#pragma once
// Vector and rotation types shared by the scripts and the backends.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kovel {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Colour&) const = default;
};
}  // namespace kovel
