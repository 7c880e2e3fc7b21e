/*
 * Reduces keyboard, pad, touch and tilt states to one throttle and one steer value, each held to
 * -1..1. For a steering key, keySteerReach gives the limit at the current speed, keySteerStep
 * moves the previous value towards it, and combineDrive adds the result to the other steering. No
 * state is kept here, so the caller holds the key's value between steps.
 */
#include "platform/InputMapping.h"

#include <algorithm>
#include <cmath>

namespace kovel {

DriveInput combineDrive(const KeyDrive& k, float keySteer, const PadDrive& pad, const TouchDrive& t,
                        ControlScheme scheme) {
  DriveInput d;
  float throttle = (k.up ? 1.0f : 0.0f) - (k.down ? 1.0f : 0.0f) + pad.throttle - pad.reverse;
  throttle += (t.gas ? std::clamp(t.gasPress, 0.0f, 1.0f) : 0.0f) - (t.brake ? std::clamp(t.brakePress, 0.0f, 1.0f) : 0.0f);
  float steer = keySteer + pad.stickX + t.drag;
  switch (scheme) {
    case ControlScheme::TouchButtons: steer += (t.right ? 1.0f : 0.0f) - (t.left ? 1.0f : 0.0f); break;
    case ControlScheme::SteeringWheel: steer += t.wheel; break;
    case ControlScheme::Tilt: steer += t.tilt; break;
  }
  // Clamping comes after the sum, so opposite inputs cancel: full gas against reverse at 0.4
  // leaves 0.6.
  d.throttle = std::clamp(throttle, -1.0f, 1.0f);
  d.steer = std::clamp(steer, -1.0f, 1.0f);
  d.brake = (k.brake || pad.brake) ? 1.0f : 0.0f;
  d.handbrake = pad.handbrake;
  return d;
}

float rampToward(float current, float target, float dt, float rise, float fall) {
  // Moving away from the centre eases at `rise`; towards it (or across it) at `fall`.
  bool outward = std::abs(target) > std::abs(current) && (target * current >= 0);
  float rate = outward ? rise : fall;
  float step = rate * dt;
  // Landing exactly on the target stops a long dt from overshooting it.
  if (std::abs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

float keySteerStep(float current, float direction, float reach, float dt) {
  const float target = std::clamp(direction, -1.0f, 1.0f) * std::clamp(reach, 0.0f, 1.0f);
  return rampToward(current, target, dt, 1.0f / kKeyTurnInSeconds, 1.0f / kKeyReturnSeconds);
}

float keySteerReach(float speed, float lock, float wheelbase) {
  const float v2 = speed * speed;
  // Keeps both divisors below off zero. At 20 m/s, wheelbase 2.5 and lock 0.5 give atan(7.5 / 400)
  // / 0.5, about 0.04.
  if (lock <= 0 || wheelbase <= 0 || v2 < 1e-4f) return 1;
  // Cornering at a = v^2 tan(angle) / wheelbase.
  return std::clamp(std::atan(kKeySideways * wheelbase / v2) / lock, 0.0f, 1.0f);
}

float deadZone(float v, float zone) {
  float a = std::abs(v);
  if (a <= zone) return 0;
  // Subtracting the zone avoids a jump at its edge: with zone 0.15, 0.575 becomes 0.425 / 0.85 =
  // 0.5.
  return std::copysign(std::min(1.0f, (a - zone) / (1 - zone)), v);
}

float tiltSteer(float sideways) {
  constexpr float kFull = 4.5f;  // m/s^2: g * sin(27 degrees)
  return deadZone(std::clamp(sideways / kFull, -1.0f, 1.0f), 0.06f);
}

float mouseAxis(float dx, float canvasScale) { return canvasScale > 0 ? dx / canvasScale * 0.1f : 0.0f; }

float wheelTurnDegrees(Vec2 centre, Vec2 from, Vec2 to) {
  Vec2 a = from - centre, b = to - centre;
  if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) return 0;
  // Clockwise on screen (y up) is a negative mathematical angle.
  float angle = std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
  // From (1, 0) to (0, -1) about the origin, atan2 gives -90 degrees, returned as 90.
  return -angle * 180.0f / 3.14159265f;
}

}  // namespace kovel
