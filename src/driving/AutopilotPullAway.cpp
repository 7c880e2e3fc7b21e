// The autopilot's signal as it pulls away from the kerb, where the lesson keeps the signalling
// rules: out into the road (left where traffic keeps right, right where it keeps left) before
// the car moves, and off again once it is out, unless a turn's signal has taken over.
#include "driving/Autopilot.h"
#include "driving/FaultLog.h"
#include "platform/RoadSide.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kOutAfter = 12;   // m along the route at which the car is out in the road
constexpr float kStillMoving = 1;  // m/s: faster than this the car has pulled away already
}  // namespace

void Autopilot::signalPullAway(World& world, float s, float speed, Answer& out) {
  if (pullAway_ == PullAway::Done) return;
  const auto* log = car_->get<FaultLog>();
  const auto* cc = car_->get<CarController>();
  if (!log || !log->signalRules) {
    pullAway_ = PullAway::Done;
    return;
  }
  if (pullAway_ == PullAway::Before) {
    if (speed > kStillMoving) {
      pullAway_ = PullAway::Done;  // taken over on the move: there is no kerb to pull away from
      return;
    }
    if (!cc || !cc->driven()) return;
    out.indicate = drivesOnLeft(world.settings()) ? Signal::Right : Signal::Left;
    pullAway_ = PullAway::Signalled;
    pulledFrom_ = s;
  } else if (s > pulledFrom_ + kOutAfter) {
    if (signalled_ < 0) out.indicate = Signal::Off;
    pullAway_ = PullAway::Done;
  }
}

}  // namespace kovel
