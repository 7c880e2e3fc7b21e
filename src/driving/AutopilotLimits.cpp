// The autopilot's step that keeps to the speed limits: a little under the limit in force, and
// down to a lower one by the point of the route where it begins.
#include <algorithm>

#include "driving/Autopilot.h"
#include "driving/DriveControl.h"
#include "driving/SpeedLimit.h"
#include "platform/Object.h"

namespace kovel {

namespace {
constexpr float kUnderLimit = 0.92f;  // of a limit, what the autopilot keeps under
constexpr float kLimitReach = 60.0f;  // m of the route read ahead for a lower limit
constexpr float kLimitStep = 2.0f;    // m between the points read
}  // namespace

float Autopilot::keepToLimits(const std::function<Vec2(float, Vec2*)>& ahead) const {
  const auto* limits = car_ ? car_->get<SpeedLimit>() : nullptr;
  if (!limits || limits->zones().empty()) return 1e9f;
  float most = limits->limitKmh() > 0 ? lowerLimit(limits->limitKmh()) * kUnderLimit : 1e9f;
  for (float d = 0; d <= kLimitReach; d += kLimitStep) {
    Vec2 dir;
    const Vec2 p = ahead(d, &dir);
    if (const int l = limits->zones().limitAt(p, dir))
      most = std::min(most, drive::speedBefore(lowerLimit(l) * kUnderLimit, std::max(0.0f, d - kLimitStep)));
  }
  return most;
}

}  // namespace kovel
