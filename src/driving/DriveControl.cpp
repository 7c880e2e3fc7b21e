/*
 * Turns an aim point and a target speed into wheel and pedal values by formulas that keep no state
 * between calls.
 */
#include "driving/DriveControl.h"

#include <algorithm>
#include <cmath>

namespace kovel::drive {

namespace {
// The driver's right, with +Z forward and Y up (see the scene conventions).
Vec2 rightOf(Vec2 forward) { return {forward.y, -forward.x}; }
}  // namespace

float aimDistance(float speed) { return std::clamp(3.5f + 0.45f * std::abs(speed), 4.5f, 9.0f); }

float steerTowards(Vec2 pos, Vec2 forward, Vec2 aim, float maxSteerDegrees) {
  Vec2 d = aim - pos;
  float sideways = glm::dot(d, rightOf(forward));
  float dist2 = std::max(glm::dot(d, d), 1.0f);
  // The circle that leaves along the heading and passes through the aim: 2 m to the right at 5 m
  // distance gives 2 * 2 / 25 = 0.16 per metre.
  float curvature = 2 * sideways / dist2;
  float maxSteer = glm::radians(maxSteerDegrees);
  return std::clamp(std::atan(curvature * kWheelbase) / maxSteer, -1.0f, 1.0f);
}

float bendSpeed(float curvature, float cruise) { return curvature > 1e-4f ? std::sqrt(kSideGrip / curvature) : cruise; }

float speedBefore(float v, float distance) { return std::sqrt(v * v + 2 * kComfortBrake * std::max(0.0f, distance)); }

// Writes at most one pedal and clears neither, so `out` should arrive zeroed. Up to 0.4 m/s too
// fast the car coasts.
void pedalsFor(float target, float speed, DriverControls& out) {
  float error = target - speed;
  if (target <= 0.05f) {
    out.brake = 1;
  } else if (error >= 0) {
    out.throttle = std::clamp(0.15f + 0.35f * error, 0.0f, 1.0f);
  } else if (error < -0.4f) {
    out.brake = std::clamp(-0.6f * error, 0.0f, 1.0f);
  }
}

}  // namespace kovel::drive
