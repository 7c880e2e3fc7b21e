#include "driving/Guidance.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

bool WayBackWatch::update(float dt, bool offRoad, bool stuck, bool standing) {
  if (offRoad || stuck)
    seconds_ += dt;
  else if (!standing)
    seconds_ = 0.0f;
  return offered();
}

RouteLine::RouteLine(std::vector<Vec2> points) : points_(std::move(points)) {
  if (points_.size() < 2) {
    points_.clear();
    return;
  }
  along_.assign(1, 0.0f);
  for (std::size_t i = 1; i < points_.size(); ++i)
    along_.push_back(along_.back() + glm::length(points_[i] - points_[i - 1]));
  loop_ = points_.size() > 2 && glm::length(points_.front() - points_.back()) < 0.01f;
}

Vec2 RouteLine::at(float s, Vec2* dir) const {
  if (empty()) {
    if (dir) *dir = Vec2{0, 1};
    return points_.empty() ? Vec2{0} : points_.front();
  }
  const float L = length();
  if (loop_) s = std::fmod(std::fmod(s, L) + L, L);
  s = std::clamp(s, 0.0f, L);
  std::size_t i = std::upper_bound(along_.begin(), along_.end(), s) - along_.begin();
  i = std::clamp<std::size_t>(i, 1, along_.size() - 1);
  // Past a point where the route doubles on itself a segment has no length: the next one's way.
  while (i + 1 < along_.size() && along_[i] - along_[i - 1] <= 0) ++i;
  Vec2 p0 = points_[i - 1], p1 = points_[i];
  float seg = along_[i] - along_[i - 1];
  float t = seg > 0 ? std::clamp((s - along_[i - 1]) / seg, 0.0f, 1.0f) : 0;
  if (dir) *dir = seg > 0 ? (p1 - p0) / seg : Vec2(0, 1);
  return p0 + (p1 - p0) * t;
}

float RouteLine::project(Vec2 p, float from, float to, float& off) const {
  off = 1e9f;
  float best = from;
  if (empty()) return best;
  const float L = length();
  for (std::size_t i = 1; i < points_.size(); ++i) {
    Vec2 p0 = points_[i - 1], d = points_[i] - p0;
    float len2 = glm::dot(d, d);
    if (len2 <= 0) continue;
    // The span of this segment that lies from `from` to `to`.
    float a = along_[i - 1], b = along_[i];
    float lo = a, hi = b;
    if (loop_) {
      float shift = std::floor((from - a) / L) * L;  // the segment's lap at or before `from`
      a += shift;
      b += shift;
      if (b < from) {
        a += L;
        b += L;
      }
      lo = std::max(a, from);
      hi = std::min(b, to);
    } else {
      lo = std::max(a, from);
      hi = std::min(b, to);
    }
    if (lo > hi) continue;
    float t = std::clamp(glm::dot(p - p0, d) / len2, (lo - a) / (b - a), (hi - a) / (b - a));
    float dist = glm::length(p - (p0 + d * t));
    if (dist < off) {
      off = dist;
      best = a + t * (b - a);
    }
  }
  if (loop_) best = std::fmod(std::fmod(best, L) + L, L);
  return best;
}

float followRoute(const RouteLine& route, float was, Vec2 car) {
  constexpr float kBack = 10, kOn = 30;  // m of the route searched behind and ahead
  constexpr float kNear = 3.0f;          // m: this close the car is on its route, in its lane
  constexpr float kRejoin = 2.5f;        // m: this close, found anywhere ahead, it is back on it
  float off = 0;
  float s = route.project(car, was - kBack, was + kOn, off);
  if (off < kNear) return s;
  s = route.project(car, was, route.loop() ? was + route.length() : route.length(), off);
  return off < kRejoin ? s : was;
}

bool stuck(float speed, float throttle) { return standing(speed) && std::abs(throttle) >= kAskingThrottle; }
bool standing(float speed) { return speed < kStuckSpeed; }

std::string speedReadout(float metresPerSecond, bool mph) {
  float v = std::abs(metresPerSecond) * (mph ? kMetresPerSecondToMph : kMetresPerSecondToKmh);
  return std::to_string(static_cast<int>(std::lround(v))) + (mph ? " mph" : " km/h");
}

std::vector<RouteTurn> routeTurns(const std::vector<Vec2>& route) {
  constexpr float kPointTurn = 0.05f;  // rad at a point that counts towards a turn
  constexpr float kJoin = 8.0f;        // m between turning points of one turn
  constexpr float kTurn = 0.6f;        // rad in all that make a turn
  std::vector<RouteTurn> out;
  float s = 0, sum = 0, from = 0, last = -1e9f;
  auto close = [&] {
    if (std::abs(sum) > kTurn) out.push_back({from, last, sum > 0 ? Signal::Right : Signal::Left, sum});
    sum = 0;
  };
  for (std::size_t i = 1; i + 1 < route.size(); ++i) {
    s += glm::length(route[i] - route[i - 1]);
    const Vec2 a = route[i] - route[i - 1], b = route[i + 1] - route[i];
    if (glm::length(a) <= 0 || glm::length(b) <= 0) continue;
    // Headings grow turning right (+Z forward, +X to the right).
    const float t = std::remainder(std::atan2(b.x, b.y) - std::atan2(a.x, a.y), 2.0f * 3.14159265f);
    if (std::abs(t) < kPointTurn) continue;
    if (sum != 0 && (s - last > kJoin || (t > 0) != (sum > 0))) close();
    if (sum == 0) from = s;
    sum += t;
    last = s;
  }
  close();
  return out;
}

std::vector<SignalledTurn> signalledTurns(const std::vector<Vec2>& route) {
  constexpr float kRingTurn = 2.6f;  // rad (about 150 degrees): a turn this long goes round a roundabout
  constexpr float kRingNear = 10.0f;  // m between a ring and the turns onto and off it
  const std::vector<RouteTurn> turns = routeTurns(route);
  auto ring = [&](std::size_t i) { return i < turns.size() && std::abs(turns[i].angle) > kRingTurn; };
  std::vector<SignalledTurn> out;
  for (std::size_t i = 0; i < turns.size(); ++i) {
    if (ring(i)) continue;
    const bool onto = ring(i + 1) && turns[i + 1].from - turns[i].to < kRingNear;
    const bool off = i > 0 && ring(i - 1) && turns[i].from - turns[i - 1].to < kRingNear;
    if (!onto) out.push_back({turns[i], off});
  }
  return out;
}

}  // namespace kovel
