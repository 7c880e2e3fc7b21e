// The autopilot's signal as it pulls away, where the level marks pulling away unsignalled (a
// fault log with its signal rules): out into the road before the car moves, off again once it
// is under way.
#include "driving/Autopilot.h"
#include "driving/FaultLog.h"
#include "platform/RoadSide.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kUnderWay = 4.0f;   // m/s (14 km/h): pulled away, the signal goes off
constexpr float kStandingStill = 0.3f;  // m/s
}  // namespace

std::optional<Signal> Autopilot::PullAway::step(World& world, const Object& car, float speed) {
  if (done) return std::nullopt;
  const auto* log = car.get<FaultLog>();
  if (!log || !log->signalRules) {
    done = true;
    return std::nullopt;
  }
  if (!on) {
    if (speed > kStandingStill) {  // taken over already moving: nothing to signal
      done = true;
      return std::nullopt;
    }
    on = true;
    return drivesOnLeft(world.settings()) ? Signal::Right : Signal::Left;
  }
  if (speed < kUnderWay) return std::nullopt;
  done = true;
  return Signal::Off;
}

}  // namespace kovel
