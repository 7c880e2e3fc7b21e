// Times one physics step of the test track with the car driving laps of its road loop: a
// steering controller follows the loop's centre line on the real physics, with the pedals and
// wheel a player has. Warm-up, then 60 s of game time at 60 Hz. Prints the median and
// 99th-percentile step time, and the laps and distance the car drove; fails (exit 1) when the
// car did not keep driving round the loop.
//   build/<dir>/physics_bench [seconds]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/BulletPhysics.h"
#include "platform/SceneLoader.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"
#include "game/GameScripts.h"

using namespace kovel;

namespace {

struct TimedPhysics : PhysicsBackend {
  BulletPhysics real;
  std::vector<double> micros;
  long contacts = 0;
  bool timing = false;
  void sceneChanged(World& w) override { real.sceneChanged(w); }
  void objectGone(ObjectId id) override { real.objectGone(id); }
  void branchShown(Object& o, bool shown) override { real.branchShown(o, shown); }
  void step(World& w, Ticks dt, std::vector<Contact>& out) override {
    auto t0 = std::chrono::steady_clock::now();
    real.step(w, dt, out);
    auto t1 = std::chrono::steady_clock::now();
    if (timing) {
      micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      contacts += long(out.size());
    }
  }
};

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

// The centre line of the test track's road loop (x, z), the way the car starts facing: up the
// west side, along the north, down the east, back along the south. Straights on x, z = +-24,
// corners of 4 m radius round (+-20, +-20). Closed: the last point is the first.
std::vector<Vec2> loopLine() {
  constexpr float kRadius = 4, kPi = 3.14159265f;
  const Vec2 centres[] = {{-20, 20}, {20, 20}, {20, -20}, {-20, -20}};
  std::vector<Vec2> line;
  for (int c = 0; c < 4; ++c) {
    // Each corner's arc runs a quarter turn clockwise (seen from above, +Z up the page).
    float from = kPi - float(c) * kPi / 2;
    for (int i = 0; i <= 8; ++i) {
      float a = from - float(i) * kPi / 16;
      line.push_back(centres[c] + kRadius * Vec2(std::cos(a), std::sin(a)));
    }
  }
  line.push_back(line.front());
  return line;
}

// Follows a closed line: steers at a point ahead on it, and slows for the bends ahead.
struct LoopDriver {
  std::vector<Vec2> line = loopLine();
  std::vector<float> along{0.0f};  // metres at each point
  float progress = 0;              // metres along the loop, counted on over the laps
  LoopDriver() {
    for (std::size_t i = 1; i < line.size(); ++i) along.push_back(along.back() + glm::length(line[i] - line[i - 1]));
  }
  float length() const { return along.back(); }
  Vec2 at(float s) const {
    s = std::fmod(std::fmod(s, length()) + length(), length());
    std::size_t i = std::clamp<std::size_t>(std::upper_bound(along.begin(), along.end(), s) - along.begin(), 1,
                                            line.size() - 1);
    float seg = along[i] - along[i - 1];
    return line[i - 1] + (line[i] - line[i - 1]) * (seg > 0 ? (s - along[i - 1]) / seg : 0.0f);
  }
  // Where along the loop the point nearest `p` lies (metres from the start), and how far off.
  float project(Vec2 p, float& off) const {
    float best = 1e9f, bestS = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
      Vec2 p0 = line[i - 1], d = line[i] - p0;
      float t = std::clamp(glm::dot(p - p0, d) / glm::dot(d, d), 0.0f, 1.0f);
      float dist = glm::length(p - (p0 + d * t));
      if (dist < best) best = dist, bestS = along[i - 1] + t * (along[i] - along[i - 1]);
    }
    off = best;
    return bestS;
  }
  // Radians the line turns over the few metres round `s`.
  float turn(float s) const {
    Vec2 d0 = glm::normalize(at(s) - at(s - 2)), d1 = glm::normalize(at(s + 2) - at(s));
    return std::abs(std::atan2(d0.x * d1.y - d0.y * d1.x, glm::dot(d0, d1)));
  }
  DriveInput drive(const Object& car, float speed, float& offLine) {
    const Vec2 pos = flat(car.position());
    // Progress counts on across the start; the loop's own position is taken modulo its length.
    float s = project(pos, offLine);
    float lapStart = progress - std::fmod(progress, length());
    float here = lapStart + s;
    if (here < progress - length() / 2) here += length();
    if (here > progress + length() / 2) here -= length();
    progress = std::max(progress, here);

    Vec3 f3 = car.rotation() * Vec3(0, 0, 1);
    Vec2 forward = glm::normalize(flat(f3));
    Vec2 aim = at(s + std::clamp(3.0f + 0.4f * speed, 4.0f, 8.0f)) - pos;
    // Positive toward the driver's right (+Z forward, Y up: right is (z, -x)).
    float sideways = glm::dot(aim, Vec2(forward.y, -forward.x));
    float curvature = 2 * sideways / std::max(glm::dot(aim, aim), 1.0f);
    DriveInput in;
    in.steer = std::clamp(std::atan(curvature * 2.6f) / glm::radians(32.0f), -1.0f, 1.0f);
    // 11 m/s on the straights, about 5 m/s round a corner, braking in time for it.
    float target = 11;
    for (float ahead = 0; ahead <= 20; ahead += 2)
      if (turn(s + ahead) > 0.2f) target = std::min(target, std::sqrt(25.0f + 2 * 2.5f * ahead));
    float error = target - speed;
    if (error >= 0) in.throttle = std::clamp(0.2f + 0.4f * error, 0.0f, 1.0f);
    else if (error < -0.5f) in.brake = std::clamp(-0.5f * error, 0.0f, 1.0f);
    return in;
  }
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  FolderSceneLibrary scenes(std::string(KOVEL_ASSETS_DIR) + "/scenes", gameScripts());
  HeadlessServices services;
  TimedPhysics physics;
  Services s = services.services();
  s.physics = &physics;
  World world(s, scenes);
  if (!world.openScene("test-track")) {
    std::fprintf(stderr, "the test track would not load\n");
    return 1;
  }
  Object* car = world.find("Car");
  if (!car) {
    std::fprintf(stderr, "the test track has no Car\n");
    return 1;
  }
  LoopDriver driver;
  double travelled = 0, furthestOff = 0, slowest = 1e9;
  auto frames = [&](double secs) {
    for (int i = 0; i < int(secs * 60 + 0.5); ++i) {
      float off = 0;
      const Vec2 before = flat(car->position());
      physics.real.setDriveInput(driver.drive(*car, physics.real.carState().speed, off));
      world.frame(secondsToTicks(1.0 / 60.0));
      if (physics.timing) {
        travelled += glm::length(flat(car->position()) - before);
        furthestOff = std::max<double>(furthestOff, off);
        if (i % 60 == 59) slowest = std::min<double>(slowest, physics.real.carState().speed);
      }
    }
  };
  frames(2);  // warm-up: settling, first contacts, caches; the car pulls away
  physics.timing = true;
  const float progress0 = driver.progress;
  frames(seconds);
  const double laps = (driver.progress - progress0) / driver.length();
  const auto& t = physics.micros;
  double sum = 0;
  for (double x : t) sum += x;
  std::printf("physics step, test track, the car driving laps of the road loop on the real physics: %zu steps\n",
              t.size());
  std::printf("  median %.1f us   p99 %.1f us   max %.1f us   mean %.1f us\n", percentile(t, 0.5), percentile(t, 0.99),
              percentile(t, 1.0), sum / double(t.size()));
  std::printf("  the car drove %.2f laps of %.0f m: %.0f m in %.0f s (%.1f m/s on average), at most %.1f m off the "
              "road's centre, slowest %.1f m/s; %ld contacts reported\n",
              laps, driver.length(), travelled, seconds, travelled / seconds, furthestOff, slowest, physics.contacts);
  // A car that stalls, leaves the road (4 m either side of its centre) or crawls has not driven
  // laps: at least 5 m/s on average, never below 1 m/s, on the road all the way.
  const bool drove = laps >= seconds * 5 / driver.length() && furthestOff < 4 && slowest > 1;
  if (!drove) {
    std::printf("  FAILED: the car did not keep driving round the loop\n");
    return 1;
  }
  std::printf("  the car kept driving laps: checked\n");
  return 0;
}
