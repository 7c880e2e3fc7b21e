// Every level played headless on the window's physics with the autopilot driving, from its
// set-up (START ENGINE pressed where it is drawn) to its completion panel, and free drive for
// five minutes: how many times faster than real time each plays (game time over wall time), and
// the whole set's figure, with and without the time the scene takes to load. Each level and the
// set are held to the same aim (kAim): a fast set does not hide one slow level. The exit status
// says only whether every level was played through, not whether the aims were met.
//
//   build/release/autopilot_bench [--levels 0-20]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchOptions.h"
#include "driving/Autopilot.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "engine/BulletPhysics.h"
#include "game/GameScripts.h"
#include "runner/Session.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = 1.0 / 60, kLevelLimit = 240, kFreeDrive = 300;
constexpr double kTestLimit = 20 * 60;  // the driving test: a route round the town, queues included
// Times faster than real time that each level, and the whole set, should play at least.
constexpr double kAim = 200;

// The window's physics, with the time its steps take added up.
struct TimedSteps : kovel::PhysicsBackend {
  // The concrete type, since play() passes the driver's controls straight to it.
  kovel::BulletPhysics real;
  double seconds = 0;
  long long steps = 0;
  void sceneChanged(kovel::World& w) override { real.sceneChanged(w); }
  void objectGone(kovel::ObjectId id) override { real.objectGone(id); }
  void branchShown(kovel::Object& o, bool shown) override { real.branchShown(o, shown); }
  // The clock closes round the real step alone, and the count is of steps, not frames.
  void step(kovel::World& w, kovel::Ticks dt, std::vector<kovel::Contact>& out) override {
    auto t0 = Clock::now();
    real.step(w, dt, out);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    ++steps;
  }
};

// The figures count only when `ok` is set; an early return leaves `why` and whatever was filled so
// far.
struct Played {
  bool ok = false;
  std::string why;
  double game = 0, wall = 0;  // seconds
  double load = 0;            // seconds to build the scene and open the level
  long long frames = 0;
  double stepMs = 0;  // the mean physics step
};

Played play(int level) {
  Played r;
  const auto loading = Clock::now();
  TimedSteps physics;
  kovel::Session session(std::string(KOVEL_ASSETS_DIR) + "/scenes", nullptr, kStep, kovel::gameScripts(), false,
                         kovel::SessionPhysics{&physics, [&physics](const kovel::DriverControls& c) {
                                                 physics.real.setDriveInput({c.throttle, c.brake, c.steer, false});
                                               }});
  kovel::World& world = session.world();
  if (!session.open(kovel::sceneOfLevel(level), level)) return r.why = "did not open", r;
  auto gameTime = [&world] { return kovel::ticksToSeconds(world.gameTime()); };
  auto t0 = Clock::now();
  r.load = std::chrono::duration<double>(t0 - loading).count();
  double game0 = gameTime();
  std::string button, error;
  for (; (button = kovel::shownEngineButton(world)).empty(); ++r.frames) {
    if (r.frames > 20 / kStep) return r.why = "no START ENGINE in 20 s", r;
    session.frames(1);
  }
  if (!session.command("press " + button, error) || !session.command("autopilot on", error)) return r.why = error, r;
  double started = gameTime();
  for (;;) {
    session.frames(1);
    ++r.frames;
    kovel::LevelEnd end = kovel::levelEnd(world);
    if (end == kovel::LevelEnd::Failed) return r.why = "failed", r;
    if (level == 20 ? gameTime() - started >= kFreeDrive : end == kovel::LevelEnd::Completed) break;
    const double limit = level == kovel::kDrivingTestLevel ? kTestLimit : kLevelLimit;
    if (level != 20 && gameTime() - started > limit) return r.why = "no end in " + std::to_string(int(limit)) + " s", r;
  }
  r.wall = std::chrono::duration<double>(Clock::now() - t0).count();
  r.game = gameTime() - game0;
  r.stepMs = physics.steps ? 1000 * physics.seconds / double(physics.steps) : 0;
  r.ok = true;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 0, last = kovel::kDrivingTestLevel;
  const bench::Options args(argc, argv,
                            "usage: autopilot_bench [--levels A-B]\n"
                            "  --levels  the levels played, A-B or one number (0-20; the third series from 21; 20 is\n"
                            "            free drive, 30 the driving test; default: all of them)\n",
                            {"levels"});
  if (args.has("levels")) {
    int read = std::sscanf(args.text("levels").c_str(), "%d-%d", &first, &last);
    if (read < 1) {
      std::fprintf(stderr, "autopilot_bench: --levels wants A-B or one number\n");
      return 2;
    }
    if (read == 1) last = first;
  }
  if (last < first) last = first;
  std::printf("autopilot_bench: levels %d-%d headless on the window's physics, %.4f s a frame\n", first, last, kStep);
  std::printf("  level   game s    wall s   frames   x real time   load s   physics step ms   aim %.0f\n", kAim);
  double game = 0, wall = 0, load = 0;
  int failures = 0;
  std::string slow;  // the levels played slower than the aim
  for (int n = first; n <= last; ++n) {
    if (!kovel::levelExists(n)) continue;
    Played p = play(n);
    if (!p.ok) {
      std::printf("  %5d   %s\n", n, p.why.c_str());
      ++failures;
      continue;
    }
    game += p.game;
    wall += p.wall;
    load += p.load;
    const double times = p.game / p.wall;
    if (times < kAim) slow += (slow.empty() ? "" : ", ") + std::to_string(n);
    std::printf("  %5d   %6.1f   %7.3f   %6lld   %8.0f      %6.3f   %6.3f            %s\n", n, p.game, p.wall,
                p.frames, times, p.load, p.stepMs, times >= kAim ? "met" : "NOT met");
  }
  const double played = wall > 0 ? game / wall : 0, withLoads = wall + load > 0 ? game / (wall + load) : 0;
  std::printf("  all     %6.1f   %7.3f            %8.0f      %6.3f\n", game, wall, played, load);
  std::printf("  the whole set plays %.0f times faster than real time (%.0f counting the scene loads): aim at least "
              "%.0f, %s\n",
              played, withLoads, kAim, played >= kAim ? "met" : "NOT met");
  if (slow.empty())
    std::printf("  every level played plays at least %.0f times faster than real time: aim met\n", kAim);
  else
    std::printf("  levels under %.0f times real time: %s: aim NOT met\n", kAim, slow.c_str());
  return failures ? 1 : 0;
}
