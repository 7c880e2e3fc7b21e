#include "driving/PathFollower.h"

#include <cmath>

#include "platform/ScriptType.h"
#include "platform/World.h"

namespace kovel {

void PathFollower::update() {
  // Game time: a paused game (time scale 0) holds the object where it is.
  float travel = speed * static_cast<float>(world().frameTime());
  Object& self = object();
  while (travel > 0 && next_ < points.size()) {
    Vec3 from = self.position();
    Vec3 to = points[static_cast<long long>(next_)].position();
    Vec3 d = to - from;
    float left = glm::length(d);
    if (std::hypot(d.x, d.z) > 1e-4f)
      self.setRotation(glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)));  // +Z along the path
    if (left <= travel) {
      self.setPosition(to);
      travel -= left;
      ++next_;
    } else {
      self.setPosition(from + d * (travel / left));
      travel = 0;
    }
  }
}

void registerPathFollower(ScriptRegistry& r) {
  r.add<PathFollower>("PathFollower").field("speed", &PathFollower::speed).field("points", &PathFollower::points);
}

}  // namespace kovel
