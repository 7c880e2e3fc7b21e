/*
 * Works on the ground plane: distances and headings use x and z alone, so height never decides
 * which target is passed or where it shows. Only WayBackWatch keeps state, a running time; the
 * other functions compute from their arguments.
 */
#include "driving/Guidance.h"

#include <algorithm>
#include <cmath>

namespace kovel {

namespace {
constexpr float kStuckSpeed = 0.5f;     // m/s: slower than this the car is not getting anywhere
constexpr float kAskingThrottle = 0.2f;  // of full throttle, either way
constexpr float kMetresPerSecondToKmh = 3.6f;
constexpr float kMetresPerSecondToMph = 2.2369363f;

float groundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

std::size_t targetsPassed(const std::vector<Vec3>& targets, std::size_t passed, Vec3 car, float reach) {
  // Searching from the last target down lets the car skip some: with 1 of 5 passed and the fourth
  // in reach, the result is 4.
  for (std::size_t i = targets.size(); i > passed; --i)
    if (groundDistance(targets[i - 1], car) <= reach) return i;
  return passed;
}

Vec2 radarSpot(Vec3 car, Vec3 forward, Vec3 target, float pixelsPerMetre, float edge) {
  Vec2 ahead{forward.x, forward.z};
  float length = std::hypot(ahead.x, ahead.y);
  // A forward axis pointing straight up or down has no ground heading; +Z stands in and avoids
  // dividing by zero.
  ahead = length > 0 ? ahead / length : Vec2{0, 1};
  // As the world is drawn, facing +Z the driver's right is +X.
  Vec2 right{ahead.y, -ahead.x};
  Vec2 d{target.x - car.x, target.z - car.z};
  Vec2 spot = Vec2{glm::dot(d, right), glm::dot(d, ahead)} * pixelsPerMetre;
  float far = std::max(std::abs(spot.x), std::abs(spot.y));
  // One factor for both axes keeps the direction: (200, 100) with edge 50 becomes (50, 25).
  return far > edge ? spot * (edge / far) : spot;
}

bool onRoad(const std::vector<RoadPiece>& pieces, Vec3 point, float margin) {
  return std::any_of(pieces.begin(), pieces.end(), [&](const RoadPiece& p) {
    // In the piece's own axes the half sizes compare directly; local.y is ignored.
    Vec3 local = glm::inverse(p.rotation) * (point - p.centre);
    if (p.disc) return std::hypot(local.x, local.z) <= p.half.x + margin;
    return std::abs(local.x) <= p.half.x + margin && std::abs(local.z) <= p.half.y + margin;
  });
}

bool WayBackWatch::update(float dt, bool offRoad, bool stuck) {
  seconds_ = offRoad || stuck ? seconds_ + dt : 0.0f;
  return offered();
}

bool stuck(float speed, float throttle) { return speed < kStuckSpeed && std::abs(throttle) >= kAskingThrottle; }

std::string speedReadout(float metresPerSecond, bool mph) {
  float v = std::abs(metresPerSecond) * (mph ? kMetresPerSecondToMph : kMetresPerSecondToKmh);
  return std::to_string(static_cast<int>(std::lround(v))) + (mph ? " mph" : " km/h");
}

}  // namespace kovel
