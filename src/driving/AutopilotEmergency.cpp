// The autopilot's emergency stop: told to stop, a careful driver brakes at once and hard with the
// wheel straight, and stands until the child who ran out is off the road.
#include "driving/Autopilot.h"
#include "driving/RunOut.h"
#include "platform/World.h"

namespace kovel {

void Autopilot::emergencyStop(World& world, Answer& out) const {
  for (ObjectId id : runOuts_) {
    const Object* o = world.objectById(id);
    const RunOut* runOut = o ? o->get<RunOut>() : nullptr;
    if (!runOut || !runOut->stopCalled()) continue;
    out.controls.throttle = 0;
    out.controls.brake = 1;
    out.controls.steer = 0;
    return;
  }
}

}  // namespace kovel
