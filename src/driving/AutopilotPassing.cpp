// The autopilot and a slow cyclist ahead: it follows a few metres back while the centre line is
// solid or a car comes the other way, and passes once it can see the road clear for the whole
// pass, its path moved out so that 1.5 m and more lie between the car and the rider, moving
// back in once well ahead.
#include <algorithm>

#include "driving/Autopilot.h"
#include "driving/RoadUser.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kFollowGap = 9;       // m from the car's centre back to a rider it follows
constexpr float kDecideWithin = 30;   // m behind the rider the pass is begun in
constexpr float kPassWide = 1.7f;     // m out from the lane's middle while passing
constexpr float kBackInAhead = 9;     // m past the rider of the car's centre before moving back in
constexpr float kLineSeen = 30;       // m past the rider the line must be broken for
constexpr float kClearAhead = 260;    // m of the other side with no car coming that a pass needs
constexpr float kInLane = 2.5f;       // m from the route a rider is in the car's lane
constexpr float kBehindLook = 30;     // m behind the car a rider is looked for (one being passed)
}  // namespace

Autopilot::Pass Autopilot::planPass(World& world, float s, Vec2 pos) {
  Pass out;
  auto clear = [&](const RoadUser& rider, Vec2 dir) {
    if (rider.solidBetween(pos, rider.place() + rider.way() * kLineSeen)) return false;
    for (ObjectId id : roadUsers_) {
      const Object* o = world.objectById(id);
      const RoadUser* other = o ? o->get<RoadUser>() : nullptr;
      if (!other || other->cyclist || (other->moving() && glm::dot(other->way(), dir) > 0)) continue;
      const float ahead = glm::dot(other->place() - pos, dir);
      if (ahead > -5 && ahead < kClearAhead) return false;
    }
    return true;
  };
  for (ObjectId id : roadUsers_) {
    const Object* o = world.objectById(id);
    const RoadUser* rider = o ? o->get<RoadUser>() : nullptr;
    if (!rider || !rider->cyclist) continue;
    float off = 0;
    const float at = line_.project(rider->place(), s - kBehindLook, s + 60, off);
    const float ahead = at - s;  // the rider ahead of the car's centre
    if (off > kInLane) {
      if (passing_ == id) passing_ = 0;  // turned off the road
      continue;
    }
    Vec2 dir;
    const Vec2 lane = line_.at(at, &dir);
    if (passing_ != id && ahead > 0 && ahead < kDecideWithin && clear(*rider, dir)) passing_ = id;
    if (passing_ == id && ahead < -kBackInAhead) passing_ = 0;
    if (passing_ == id) {
      // Out to the side of the lane away from the rider.
      const Vec2 right{dir.y, -dir.x};
      out.shift = right * (glm::dot(rider->place() - lane, right) > 0 ? -kPassWide : kPassWide);
    } else if (ahead > 0) {
      out.followAt = std::min(out.followAt, at - kFollowGap);
    }
  }
  return out;
}

}  // namespace kovel
