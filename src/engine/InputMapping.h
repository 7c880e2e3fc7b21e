#pragma once
// How the keyboard, gamepads, the on-screen controls and tilt become the driver's input, and the
// pointer's axis. Pure functions: the SDL side gathers the states, these decide what they mean.
#include <string>

#include "engine/DriveInput.h"
#include "platform/Math.h"
#include "platform/Vehicle.h"

namespace kovel {

struct KeyDrive {
  bool up = false, down = false, left = false, right = false, brake = false;
};

struct PadDrive {
  float stickX = 0;        // -1..1, after the dead zone
  float throttle = 0;      // right trigger 0..1
  float reverse = 0;       // left trigger 0..1: brakes, then reverses
  bool brake = false;      // B
  bool handbrake = false;  // A
};

// What the on-screen controls of the current scheme hold this frame.
struct TouchDrive {
  bool gas = false, brake = false, left = false, right = false;
  float wheel = 0;  // steering wheel, -1..1
  float tilt = 0;   // from the accelerometer, -1..1
};

// Sums the sources, each within its range: keyboard and gamepad work in every scheme; the touch
// controls count only for the scheme they belong to. The brake pedal, like the down key, brakes
// and then reverses (negative throttle); Space and B only brake.
DriveInput combineDrive(const KeyDrive& keys, float keySteer, const PadDrive& pad, const TouchDrive& touch,
                        ControlScheme scheme);

// A digital steer eased in and back: `rise` per second towards the held direction, `fall` per
// second back to the centre.
float rampToward(float current, float target, float dt, float rise = 3.5f, float fall = 5.0f);

// A stick reading with a dead zone, rescaled so that it still reaches 1.
float deadZone(float v, float zone = 0.15f);

// Steering from sideways acceleration in m/s^2 (gravity along the device's long axis when it is
// tilted like a wheel): full lock at about 27 degrees of tilt, a small dead zone near level.
float tiltSteer(float sidewaysAcceleration);

// The axis "Mouse X" for a horizontal pointer movement of `dx` window pixels: 0.1 per reference
// pixel of the 1280x720 canvas, the same on every window size.
float mouseAxis(float dx, float canvasScale);

// Degrees the finger turned the wheel, clockwise positive, going from `from` to `to` about `centre`
// (canvas coordinates, y up).
float wheelTurnDegrees(Vec2 centre, Vec2 from, Vec2 to);

}  // namespace kovel
