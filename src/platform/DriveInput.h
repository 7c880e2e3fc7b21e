#pragma once
// What the driver asks of the car this frame: the one pedal struct (Pedals, platform/Vehicle.h)
// that every driver writes (keys, pad, touch, wheel, tilt, the autopilot, a script, a replay,
// traffic) and only the vehicle reads.
#include "platform/Vehicle.h"

namespace kovel {

using DriveInput = Pedals;

}  // namespace kovel
