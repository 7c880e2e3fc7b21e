#include "app/WindowRun.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/WebPage.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "driving/Traffic.h"
#include "app/Game.h"
#include "engine/QuitGuard.h"
#include "game/TraceOutput.h"
#include "platform/World.h"

namespace kovel {

namespace {

using Clock = std::chrono::steady_clock;

// The game in its window, its trace written to `setup.options.tracePath` and the watchdog
// watching the window. Null, with the reason printed and the exit status in `status`, when it
// cannot start. The trace is the headless runner's: one line per observable effect, so a run of
// the real game shows what each click and key did.
std::unique_ptr<Game> startGame(const GameSetup& setup, TraceOutput& trace, QuitGuard& guard, int& status) {
  std::string error;
  if (!trace.open(setup.options.tracePath, error)) {
    std::fprintf(stderr, "kovel: %s\n", error.c_str());
    status = 2;
    return nullptr;
  }
  auto game = Game::create(setup, error);
  if (!game) {
    std::fprintf(stderr, "kovel: %s\n", error.c_str());
    shutdownVideo();
    status = 1;
    return nullptr;
  }
  guard.watchWindow();
  trace.attach(game->world(), true);
  return game;
}

}  // namespace

namespace {

// A run of the game in its window between two frames: what the desktop's loop would keep on its
// stack, kept here so that the browser, which calls one frame per animation frame, keeps it too.
struct RunInWindow {
  Options options;
  // The watchdog also bounds the shutdown after the loop (the GL driver can take a second to
  // wind down): the trace is flushed line by line and settings are written on closing, within a bound.
  QuitGuard guard;
  TraceOutput trace;
  std::unique_ptr<Game> game;
  Clock::time_point last = Clock::now();
  double played = 0;
  bool shot = false;

  // One frame; the run's exit status once it is over.
  std::optional<int> frame() {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    bool takeNow = shot && played >= options.screenshotAfter;
    if (takeNow) game->captureNextFrame();
    if (!game->frame(dt)) return end();
    played += dt;
    if (takeNow) {
      std::string error;
      if (!game->writeCaptured(options.screenshotPath, error)) {
        std::fprintf(stderr, "kovel: %s\n", error.c_str());
        game.reset();
        shutdownVideo();
        return 1;
      }
      return end();
    }
    if (!trace.failure().empty()) {
      std::fprintf(stderr, "kovel: %s\n", trace.failure().c_str());
      guard.requestStop();
      game.reset();
      shutdownVideo();
      return 1;
    }
    if (guard.stopRequested() || (options.quitAfter > 0 && played >= options.quitAfter)) return end();
    return std::nullopt;
  }

  int end() {
    guard.requestStop();  // whatever ended the loop, the shutdown is bounded too
    traceTraffic(game->world());
    game.reset();
    shutdownVideo();
    if (!trace.flush()) {
      std::fprintf(stderr, "kovel: %s\n", trace.failure().c_str());
      return 1;
    }
    return 0;
  }
};

}  // namespace

int runGame(const Options& options) {
  GameSetup setup;
  setup.options = options;
  setup.worldScale = 0;  // the world's resolution follows the frame's budget
  auto run = std::make_unique<RunInWindow>();
  run->options = options;
  int status = 0;
  run->game = startGame(setup, run->trace, run->guard, status);
  if (!run->game) return status;
  run->game->openFirstScene();
  run->shot = !options.screenshotPath.empty();
  run->guard.setDeadline(options.quitAfter);
  run->last = Clock::now();
#ifdef __EMSCRIPTEN__
  // The browser calls one frame per animation frame; the run outlives this call.
  static std::unique_ptr<RunInWindow> page;
  page = std::move(run);
  setPageGame(page->game.get());
  emscripten_set_main_loop(
      [] {
        if (!page) return;
        if (!page->frame()) return pageFrameDone();
        setPageGame(nullptr);
        emscripten_cancel_main_loop();
        page.reset();
      },
      0, false);
  return 0;
#else
  for (;;) {
    auto started = Clock::now();
    if (auto end = run->frame()) return *end;
    // Without vsync, do not spin faster than the display could show.
    if (!run->game->vsync() && std::chrono::duration<double>(Clock::now() - started).count() < 1.0 / 240)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
#endif
}

}  // namespace kovel

namespace kovel {

namespace {

double percentileOf(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * (v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int runTimedemo(const Options& options) {
  // A run of the level as the autopilot drives it from its set-up: the START ENGINE its set-up
  // puts up (at most 20 s of game time away), then to the completion panel within the time the
  // tests allow; free drive for five minutes.
  constexpr double kStep = 1.0 / 60, kSetUpLimit = 20, kLevelLimit = 240, kFreeDrive = 300;
  const int level = *options.timedemo;
  GameSetup setup;
  setup.options = options;
  setup.worldScale = 0;  // the world's resolution follows the frame's budget
  setup.options.firstScene = sceneOfLevel(level);
  setup.options.level = level;
  // The player's progress is not touched unless a store is named.
  if (setup.options.settingsPath.empty()) setup.options.settingsPath = ":memory:";
  setup.sound = false;
  setup.waitForDisplay = false;
  QuitGuard guard;
  TraceOutput trace;
  int status = 0;
  auto game = startGame(setup, trace, guard, status);
  if (!game) return status;
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "kovel: timedemo: level %d: %s\n", level, why.c_str());
    guard.requestStop();
    game.reset();
    shutdownVideo();
    return 1;
  };
  if (!game->openFirstScene()) return fail("the level did not open");
  World& world = game->world();
  std::vector<double> frames;
  auto gameTime = [&world] { return ticksToSeconds(world.gameTime()); };
  // One frame at the fixed step, finished on the GPU before the clock stops.
  auto frame = [&] {
    auto t0 = Clock::now();
    bool going = game->frame(kStep);
    game->finishDrawing();
    frames.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    return going && !guard.stopRequested();
  };
  auto begin = Clock::now();
  std::string button;
  while ((button = shownEngineButton(world)).empty()) {
    if (frames.size() > kSetUpLimit / kStep) return fail("no START ENGINE within 20 s");
    if (!frame()) return fail("the window was closed");
  }
  Object* engine = world.find(button);
  game->pushClick(game->screen().centreOf(engine->id()), true);
  if (!frame()) return fail("the window was closed");
  game->pushClick(game->screen().centreOf(engine->id()), false);
  game->setAutopilot(true);
  const double started = gameTime();
  const std::size_t setUpFrames = frames.size();
  const bool freeDrive = level == 20;
  for (;;) {
    if (!frame()) return fail("the window was closed");
    LevelEnd end = levelEnd(world);
    if (end == LevelEnd::Failed) return fail("failed at game time " + std::to_string(gameTime()) + " s");
    if (freeDrive ? gameTime() - started >= kFreeDrive : end == LevelEnd::Completed) break;
    // Bounded in frames too, in case the game's clock stands still.
    if (!freeDrive && (gameTime() - started > kLevelLimit || frames.size() - setUpFrames > 2 * kLevelLimit / kStep))
      return fail("no completion panel within 240 s of driving");
  }
  double wall = std::chrono::duration<double>(Clock::now() - begin).count();
  double sum = 0;
  for (double f : frames) sum += f;
  std::printf("timedemo: level %d, %dx%d: %zu frames, %.1f s of game time in %.2f s, mean %.2f ms, p99 %.2f ms\n",
              level, game->width(), game->height(), frames.size(), gameTime(), wall, sum / frames.size() * 1e3,
              percentileOf(frames, 0.99) * 1e3);
  std::fflush(stdout);
  guard.requestStop();
  game.reset();
  shutdownVideo();
  return 0;
}

}  // namespace kovel
