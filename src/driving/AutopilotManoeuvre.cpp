#include "driving/AutopilotManoeuvre.h"

#include <algorithm>
#include <cmath>

#include "driving/Manoeuvre.h"
#include "platform/Script.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kRearAxle = 1.35f;    // m from the car's centre back to its rear axle
constexpr float kRadius = 5.0f;       // m: the arcs the rear axle follows (the lock allows 3.6)
constexpr float kAisleRoom = 1.2f;    // m of a bay's depth kept for the straight part of the way in
constexpr float kLaneOn = 8.0f;       // m of lane driven on after the way out
constexpr float kHandBack = 3.0f;     // m into that lane where the route takes the car again
constexpr float kRunOn = 4.0f;        // m the way in runs on past its end, for the aim
constexpr float kAimBack = 2.0f;      // m ahead along a path the wheel is aimed at
constexpr float kInSpeed = 0.7f;      // m/s reversing in
constexpr float kOutSpeed = 2.0f;     // m/s driving out
constexpr float kStopBefore = 0.6f;   // m past the start point the route's stop is put, for its margin
constexpr float kAtStart = 1.5f;      // m: standing this near the start point begins the manoeuvre
constexpr float kStill = 0.15f;       // m/s
constexpr float kArrived = 0.08f;     // m short of a path's end that counts as its end
constexpr float kLongestSettle = 6.0f;  // s standing in the space before driving out anyway
constexpr float kStep = 0.5f;         // m between the points of a planned path

// The route's point and direction nearest p, and its metres along.
float nearest(const std::vector<Vec2>& route, const std::vector<float>& along, Vec2 p, Vec2& at, Vec2& dir) {
  float best = 1e30f, bestS = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const Vec2 a = route[i - 1], d = route[i] - a;
    const float len2 = glm::dot(d, d);
    if (len2 <= 0) continue;
    const float t = std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f);
    const Vec2 q = a + d * t;
    if (glm::length(p - q) < best) {
      best = glm::length(p - q);
      bestS = along[i - 1] + t * (along[i] - along[i - 1]);
      at = q;
      dir = d / std::sqrt(len2);
    }
  }
  return bestS;
}

// The points of an arc round `centre` from `from` turning `radians` (positive: anticlockwise
// seen from above, x right and z up), `from` left out.
void arc(std::vector<Vec2>& out, Vec2 centre, Vec2 from, float radians) {
  const Vec2 r = from - centre;
  const int n = std::max(2, static_cast<int>(std::ceil(std::abs(radians) * glm::length(r) / kStep)));
  for (int i = 1; i <= n; ++i) {
    const float a = radians * static_cast<float>(i) / static_cast<float>(n);
    const float c = std::cos(a), s = std::sin(a);
    out.push_back(centre + Vec2(r.x * c - r.y * s, r.x * s + r.y * c));
  }
}

// Anticlockwise angle from u to v.
float turnFrom(Vec2 u, Vec2 v) { return std::atan2(u.x * v.y - u.y * v.x, glm::dot(u, v)); }
}  // namespace

void ManoeuvrePlanner::Path::add(Vec2 p) {
  if (!points.empty() && glm::length(p - points.back()) < 1e-3f) return;
  along.push_back(points.empty() ? 0.0f : along.back() + glm::length(p - points.back()));
  points.push_back(p);
}

Vec2 ManoeuvrePlanner::Path::at(float s) const {
  if (points.size() < 2) return points.empty() ? Vec2(0) : points.front();
  s = std::clamp(s, 0.0f, length());
  std::size_t i = std::upper_bound(along.begin(), along.end(), s) - along.begin();
  i = std::clamp<std::size_t>(i, 1, points.size() - 1);
  const float seg = along[i] - along[i - 1];
  const float t = seg > 0 ? (s - along[i - 1]) / seg : 0.0f;
  return points[i - 1] + (points[i] - points[i - 1]) * t;
}

float ManoeuvrePlanner::Path::project(Vec2 p, float from) const {
  float best = 1e30f, bestS = from;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (along[i] < from - 1.0f) continue;
    const Vec2 a = points[i - 1], d = points[i] - a;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    const float dist = glm::length(p - (a + d * t));
    if (dist < best) {
      best = dist;
      bestS = along[i - 1] + t * (along[i] - along[i - 1]);
    }
    if (along[i - 1] > from + 6.0f) break;  // the search stays near where the car was
  }
  return std::max(bestS, from);
}

void ManoeuvrePlanner::plan(Object& level, const std::vector<Vec2>& route, const std::vector<float>& along) {
  plans_.clear();
  next_ = 0;
  phase_ = Phase::Approach;
  phaseFor_ = progress_ = 0;
  handedBack_ = false;
  if (route.size() < 2) return;
  level.forEach([&](Object& o) {
    const auto* space = o.get<Manoeuvre>();
    if (!space) return;
    const Vec2 a = space->facing();
    // Where the rear axle ends: the car's middle on the space's, facing along it.
    const Vec2 end = space->middle() - a * kRearAxle;
    Vec2 lane{0}, d{0, 1};
    const float s = nearest(route, along, end, lane, d);
    const Vec2 across = end - lane;
    Vec2 b{d.y, -d.x};  // the driver's right
    if (glm::dot(across, b) < 0) b = -b;
    const float h = glm::dot(across, b);
    Plan p;
    p.space = o.id();
    p.last = space->last;
    std::vector<Vec2> in;
    if (std::abs(glm::dot(a, d)) < 0.5f) {
      // A bay at right angles: past it, then back round a quarter circle and straight in.
      const float r = std::clamp(h - kAisleRoom, 3.8f, kRadius);
      const Vec2 start = lane + d * r;
      in.push_back(start);
      arc(in, lane + d * r + b * r, start, turnFrom(-d, b) > 0 ? 1.5707964f : -1.5707964f);
      in.push_back(end);
      p.startAt = s + r + kRearAxle;
    } else {
      // Along the kerb: alongside, then back on two arcs of opposite turn into the space.
      const float r = std::max(kRadius, h / 2 + 0.1f);
      const float theta = std::acos(std::clamp(1 - h / (2 * r), -1.0f, 1.0f));
      const float l = 2 * r * std::sin(theta);
      const Vec2 start = lane + d * l;
      in.push_back(start);
      const float sense = turnFrom(-d, b) > 0 ? 1.0f : -1.0f;
      arc(in, start + b * r, start, sense * theta);
      arc(in, end - b * r, in.back(), -sense * theta);
      in.push_back(end);
      p.startAt = s + l + kRearAxle;
    }
    for (Vec2 q : in) p.in.add(q);
    // On past the end along the space's line, where the wheel aims as the car comes to its end.
    p.inEnd = p.in.length();
    p.in.add(end - a * kRunOn);
    for (auto it = in.rbegin(); it != in.rend(); ++it) p.out.add(*it);
    p.out.add(in.front() + d * kLaneOn);
    plans_.push_back(std::move(p));
  });
  std::sort(plans_.begin(), plans_.end(), [](const Plan& x, const Plan& y) { return x.startAt < y.startAt; });
}

std::optional<float> ManoeuvrePlanner::stopAt(float s) const {
  if (phase_ != Phase::Approach || next_ >= plans_.size()) return std::nullopt;
  const float at = plans_[next_].startAt + kStopBefore;
  if (s > at + kAtStart) return std::nullopt;
  return at;
}

bool ManoeuvrePlanner::handedBack() {
  const bool h = handedBack_;
  handedBack_ = false;
  return h;
}

void ManoeuvrePlanner::enter(Phase p) {
  phase_ = p;
  phaseFor_ = 0;
  progress_ = 0;
}

void ManoeuvrePlanner::follow(const Path& path, float stopAt, bool reverse, float cruise, Vec2 pos, Vec2 forward, float speed,
                              float maxSteerDegrees, DriverControls& out) {
  const Vec2 rear = pos - forward * kRearAxle;
  progress_ = path.project(rear, progress_);
  const float left = stopAt - progress_;
  out.steer = drive::steerTowards(rear, forward, path.at(progress_ + kAimBack), maxSteerDegrees);
  // Slower towards the end, to stop on it.
  const float want = std::min(cruise, 0.25f + 0.9f * left);
  const float way = reverse ? -speed : speed;  // the speed the way it is to go
  if (way < -kStill) {
    out.brake = 1;  // still rolling the other way
    out.steer = 0;
  } else if (way < want) {
    const float push = std::clamp(0.3f + 0.4f * (want - way), 0.3f, 0.7f);
    out.throttle = reverse ? -push : push;
  } else if (way > want + 0.3f) {
    out.brake = std::clamp(0.5f * (way - want), 0.1f, 1.0f);
  }
}

bool ManoeuvrePlanner::drive(World& world, Vec2 pos, Vec2 forward, float speed, float s, float maxSteerDegrees,
                             float dt, DriverControls& out) {
  if (next_ >= plans_.size()) return false;
  Plan& p = plans_[next_];
  phaseFor_ += dt;
  const Object* o = world.objectById(p.space);
  const auto* space = o ? o->get<Manoeuvre>() : nullptr;
  switch (phase_) {
    case Phase::Approach:
      if (std::abs(speed) < kStill && std::abs(s - (p.startAt + kStopBefore)) < kAtStart) {
        enter(Phase::In);
        break;
      }
      return false;
    case Phase::In:
      follow(p.in, p.inEnd, true, kInSpeed, pos, forward, speed, maxSteerDegrees, out);
      if (p.inEnd - progress_ < kArrived) {
        out = {};
        out.brake = 1;
        enter(Phase::Settle);
      }
      break;
    case Phase::Settle:
      out.brake = 1;
      if (space && space->parked() && p.last) break;  // the level is won; the car stays
      if ((space && space->parked()) || phaseFor_ > kLongestSettle) enter(Phase::Out);
      break;
    case Phase::Out:
      follow(p.out, p.out.length(), false, kOutSpeed, pos, forward, speed, maxSteerDegrees, out);
      if (p.out.length() - progress_ < kLaneOn - kHandBack) {
        enter(Phase::Approach);
        ++next_;
        handedBack_ = true;
        return false;
      }
      break;
  }
  return true;
}

}  // namespace kovel
