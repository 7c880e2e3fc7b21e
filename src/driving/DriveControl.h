#pragma once
// How a careful driver works the wheel and the pedals: shared by the autopilot of the player's
// car and the traffic's drivers, so that both drive the same car the same way.
#include <cmath>

#include "platform/Math.h"
#include "platform/Vehicle.h"

namespace kovel {

// What the driver asks of the car: the pedals and the wheel, as a player's keys give them (the
// one pedal struct every driver writes).
using DriverControls = Pedals;

namespace drive {

constexpr float kSideGrip = 2.2f;      // m/s^2 of sideways acceleration taken in a bend
constexpr float kComfortBrake = 2.5f;  // m/s^2 planned for slowing down
constexpr float kFirmBrake = 3.0f;     // m/s^2 the car can stop with when a light changes
constexpr float kWheelbase = 2.6f;     // m, the shipped car's
constexpr float kNose = 2.1f;          // m from the shipped car's centre to its front

// Metres ahead on the lane's middle that the driver aims at, at `speed` m/s.
float aimDistance(float speed);
// The wheel that takes a car at `pos` facing `forward` (unit, ground plane) round the arc to
// `aim` (pursuit of the lane's middle), for a car whose lock is `maxSteerDegrees`.
float steerTowards(Vec2 pos, Vec2 forward, Vec2 aim, float maxSteerDegrees);
// The fastest a car may go (m/s) on a bend of `curvature` radians per metre, at most `cruise`.
float bendSpeed(float curvature, float cruise);
// The fastest a car may go now (m/s) to be down to `v` after `distance` metres of comfortable
// braking.
float speedBefore(float v, float distance);
// Radians per metre a path turns around `s`, from its directions 3 m before and after;
// `path.at(s, &direction)` gives its direction at s.
template <class Path>
float curvature(const Path& path, float s) {
  constexpr float kSpan = 6;
  Vec2 d0, d1;
  path.at(s - kSpan / 2, &d0);
  path.at(s + kSpan / 2, &d1);
  return std::abs(std::atan2(d0.x * d1.y - d0.y * d1.x, glm::dot(d0, d1))) / kSpan;
}
// Throttle or brake towards `target` m/s from `speed` m/s (forward positive); the wheel is left.
void pedalsFor(float target, float speed, DriverControls& out);

}  // namespace drive
}  // namespace kovel
