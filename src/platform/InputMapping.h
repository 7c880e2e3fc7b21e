#pragma once
// How the keyboard, gamepads, the on-screen controls and tilt become the driver's input, and the
// pointer's axis. Pure functions: the SDL side gathers the states, these decide what they mean.
#include <string>

#include "platform/DriveInput.h"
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
  float gasPress = 1, brakePress = 1;  // how far a held pedal is pressed, 0..1
  float wheel = 0;  // steering wheel, -1..1
  float tilt = 0;   // from the accelerometer, -1..1
  float drag = 0;   // -1..1: the mouse holding a pedal and moved sideways, in every scheme
};

// Sums the sources, each within its range: keyboard and gamepad work in every scheme; the touch
// controls count only for the scheme they belong to. The brake pedal, like the down key, brakes
// and then reverses (negative throttle); Space and B only brake.
DriveInput combineDrive(const KeyDrive& keys, float keySteer, const PadDrive& pad, const TouchDrive& touch,
                        ControlScheme scheme);

// A digital steer eased in and back: `rise` per second towards the held direction, `fall` per
// second back to the centre.
float rampToward(float current, float target, float dt, float rise = 3.5f, float fall = 5.0f);

// A steering key (or on-screen arrow) as a hand on the wheel. Held, it winds the wheel in over
// about kKeyTurnInSeconds up to `reach`; let go, the wheel comes back to the centre in about
// kKeyReturnSeconds; a tap is a small correction. `direction` is -1, 0 or 1 (right positive).
constexpr float kKeyTurnInSeconds = 0.45f;
constexpr float kKeyReturnSeconds = 0.25f;
float keySteerStep(float current, float direction, float reach, float dt);

// How far (0..1 of the lock) a held steering key turns the wheel at `speed` m/s, for a car of
// this `wheelbase` (m) whose wheels turn at most `lock` radians at that speed: the whole lock at
// walking pace, less with speed, so that a key held through a junction corners at about
// kKeySideways, as a careful driver does, never at the tyres' limit.
constexpr float kKeySideways = 3.0f;  // m/s^2
float keySteerReach(float speed, float lock, float wheelbase);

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
