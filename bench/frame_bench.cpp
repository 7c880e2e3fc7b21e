// The whole game on the test track at 1280x720 on the offscreen software renderer, driven by a
// fixed input script: frame times, physics step times, time to the first drawn frame, peak memory.
//
//   SDL_VIDEODRIVER=offscreen build/release/frame_bench [--seconds 60] [--warmup 3]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Game.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * (v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// A ten-second drive repeated: away, a curve, a stop, a little reverse.
kovel::DriveInput scriptAt(double t) {
  double c = std::fmod(t, 10.0);
  kovel::DriveInput d;
  if (c < 5) d.throttle = 0.8f;
  else if (c < 7) d.throttle = 0.6f, d.steer = 0.6f;
  else if (c < 8.5) d.brake = 1;
  else d.throttle = -0.5f, d.steer = -0.3f;
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  auto start = Clock::now();
  double measure = 60, warmup = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--seconds")) measure = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--warmup")) warmup = std::atof(argv[i + 1]);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  kovel::GameSetup setup;
  setup.options.scenesDir = std::string(KOVEL_ASSETS_DIR) + "/scenes";
  setup.options.assetsDir = KOVEL_ASSETS_DIR;
  setup.options.firstScene = "test-track";
  setup.options.settingsPath = ":memory:";
  setup.options.width = 1280;
  setup.options.height = 720;
  setup.echoLog = false;
  std::string error;
  auto game = kovel::Game::create(setup, error);
  if (!game) {
    std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
    return 1;
  }
  if (!game->openFirstScene()) {
    std::fprintf(stderr, "frame_bench: the test track did not open\n");
    return 1;
  }

  std::vector<double> frames, steps;
  double played = 0, firstFrame = 0;
  auto last = Clock::now();
  bool measuring = false;
  auto begin = last;
  for (long long n = 0;; ++n) {
    game->setScriptedDrive(scriptAt(played));
    double physicsBefore = game->physicsSeconds();
    long long stepsBefore = game->physicsSteps();
    auto t0 = Clock::now();
    double dt = seconds(last, t0);
    last = t0;
    if (!game->frame(n == 0 ? 1.0 / 60 : dt)) break;
    auto t1 = Clock::now();
    played += dt;
    if (n == 0) firstFrame = seconds(start, t1);
    if (!measuring && played >= warmup) {
      measuring = true;
      begin = t1;
      continue;
    }
    if (!measuring) continue;
    frames.push_back(seconds(t0, t1));
    long long ds = game->physicsSteps() - stepsBefore;
    if (ds > 0) steps.push_back((game->physicsSeconds() - physicsBefore) / ds);
    if (seconds(begin, t1) >= measure) break;
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("frame_bench: test-track, 1280x720, offscreen software renderer, %.0f s after %.0f s of warm-up\n",
              measure, warmup);
  std::printf("  frames                 %zu\n", frames.size());
  std::printf("  frame time median      %.2f ms\n", percentile(frames, 0.5) * 1e3);
  std::printf("  frame time p99         %.2f ms\n", percentile(frames, 0.99) * 1e3);
  std::printf("  physics step median    %.3f ms\n", percentile(steps, 0.5) * 1e3);
  std::printf("  physics step p99       %.3f ms\n", percentile(steps, 0.99) * 1e3);
  std::printf("  first frame drawn at   %.0f ms\n", firstFrame * 1e3);
  std::printf("  peak memory            %.1f MB\n", ru.ru_maxrss / 1024.0);
  return 0;
}
