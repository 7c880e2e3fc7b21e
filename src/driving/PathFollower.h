#pragma once
// Moves its own object along a row of waypoints at a steady speed in game time, facing the way
// it goes, and stops at the last one. The cars of the level intros act out their lessons with it.
#include <cstddef>

#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"

namespace kovel {

class ScriptRegistry;

class PathFollower : public Script {
 public:
  static constexpr const char* kTypeName = "PathFollower";

  float speed = 5;          // m/s along the path
  RefList<Object> points;   // the waypoints, in the order they are driven to

  void update() override;
  // Whether the object has reached the last waypoint (or there is none).
  bool arrived() const { return next_ >= points.size(); }

 private:
  std::size_t next_ = 0;  // the waypoint being driven to
};

void registerPathFollower(ScriptRegistry& registry);

}  // namespace kovel
