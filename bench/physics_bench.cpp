// Times one physics step of the test track with the car driving laps: warm-up, then 60 s of
// game time at 60 Hz. Prints the median and 99th-percentile step time.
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
#include "runner/GameScripts.h"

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

// Steers for the corners of the road loop in turn, fast on the straights, slower near a corner.
DriveInput autopilot(const Object& car, int& target) {
  static const Vec3 corners[] = {{-24, 0, 20}, {20, 0, 24}, {24, 0, -20}, {-20, 0, -24}};
  Vec3 to = corners[target] - car.position();
  to.y = 0;
  if (glm::length(to) < 6) target = (target + 1) % 4;
  Vec3 f = car.rotation() * Vec3(0, 0, 1);
  Vec3 d = glm::normalize(to);
  // Radians from the heading to the corner, positive toward +X: the way a positive steer turns.
  float right = std::atan2(f.z * d.x - f.x * d.z, f.x * d.x + f.z * d.z);
  DriveInput in;
  in.steer = std::clamp(2.0f * right, -1.0f, 1.0f);
  in.throttle = std::fabs(right) > 0.5f ? 0.3f : 0.8f;
  return in;
}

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
  int target = 0;
  auto frames = [&](double secs) {
    for (int i = 0; i < int(secs * 60 + 0.5); ++i) {
      physics.real.setDriveInput(autopilot(*car, target));
      world.frame(secondsToTicks(1.0 / 60.0));
    }
  };
  frames(2);  // warm-up: settling, first contacts, caches
  physics.timing = true;
  frames(seconds);
  const auto& t = physics.micros;
  double sum = 0;
  for (double x : t) sum += x;
  std::printf("physics step, test track, car driving laps: %zu steps\n", t.size());
  std::printf("  median %.1f us   p99 %.1f us   max %.1f us   mean %.1f us\n", percentile(t, 0.5), percentile(t, 0.99),
              percentile(t, 1.0), sum / double(t.size()));
  std::printf("  contacts reported %ld, car travelled to (%.1f, %.1f), speed %.1f m/s\n", physics.contacts,
              car->position().x, car->position().z, physics.real.carState().speed);
  return 0;
}
