// The whole game on the offscreen software renderer, screen by screen as a player sees them: the
// splash, the main menu, level selection, each level's set-up (its intro), its whole drive by the
// autopilot and its completion panel; the pause panel, the driving report and its replay (after
// the first level run), a failure panel, free drive (level 20) with its traffic, and the test
// track on a fixed input script. Every frame is finished (glFinish) before its clock stops. One
// table row per screen: median and 99th-percentile frame time, draw calls and triangles per frame,
// the time in physics, scripts, UI and drawing, and the allocations made while drawing the world
// and the UI ("allocs dr/ui"); then the first frame and peak memory.
// The last column is the processor time per frame summed over all threads, the rasteriser's
// included: on a shared machine it shows the work done when the wall-clock figures are bent by
// other loads. "scale" is the mean resolution scale the world was drawn at (the UI is always at
// the window's), as the game chooses it each frame to hold its budget unless --world-scale fixes it.
//
//   SDL_VIDEODRIVER=offscreen build/release/frame_bench [--frames 90] [--levels 0-20]
//       [--drive SECONDS] [--free SECONDS] [--threads N] [--size WxH] [--world-scale S] [--prepass 1] [--scale N]
//       [--only NAME] [--shots DIR]
//
// --frames    frames measured on each screen that waits for the player (menus, intros, panels)
// --levels    the levels run, "A-B" or one number
// --drive     at most this much game time of each lesson's drive (default: the whole drive, to
//             the completion panel)
// --free      game time of free drive's drive (default 300 s, as --timedemo 20)
// --threads   the software renderer's threads (LP_NUM_THREADS; default: the renderer's own choice)
// --size      the window's size in pixels (default 1280x720)
// --world-scale  the world's resolution scale fixed (0.6 to 1; default 0: chosen each frame by
//             the game, as a player has it)
// --prepass 1 the renderer's depth pre-pass on (measured against its absence)
// --scale N   free drive with its roads, scenery, lights and traffic cars copied N times in all,
//             placed 200 m apart around the map: the frame should grow with what is on screen,
//             not with what is loaded
// --only      runs only the screens whose name starts with this ("free", "level 3", "menu", ...)
// --shots     writes each screen's last measured frame to DIR/NAME.png (the runs are fixed-step,
//             so two builds' pictures can be compared)
//
// A level's set-up is measured for its first `--frames` frames at 1/60 s; the rest of it, up
// to START ENGINE, is hurried through in 0.1 s frames that are not measured. Where START ENGINE
// shows sooner (the second series, which opens on its card), the intro row goes on with the
// card standing, so every intro row has `--frames` frames.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchOptions.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "engine/CountedAllocations.h"
#include "app/Game.h"
#include "platform/HouseAds.h"
#include "platform/Script.h"
#include "platform/ScriptType.h"
#include "platform/Time.h"
#include "platform/UiScreen.h"
#include "platform/World.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
constexpr double kStep = 1.0 / 60;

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

struct Row {
  std::string name;
  std::vector<double> frames;
  kovel::FrameCost sum{.worldScale = 0, .worldKept = 0};
  double load = 0;  // s from asking for the scene to its first frame finished
  double cpu = 0;   // s of processor time over all the process's threads (the rasteriser's too)
  double peak = 0;  // the process's peak resident size so far when the row ended, in bytes
};

// The process's peak resident size so far, in bytes (the kernel gives it in KiB).
double peakBytes() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_maxrss) * 1024.0;
}

// Seconds since the kernel started this process (before the libraries were loaded and main ran),
// in the kernel's 10 ms steps; negative where /proc cannot tell.
double sinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) {
      timespec now{};
      clock_gettime(CLOCK_BOOTTIME, &now);
      return double(now.tv_sec) + now.tv_nsec * 1e-9 - std::stod(field) / double(sysconf(_SC_CLK_TCK));
    }
  return -1;
}

double cpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  auto s = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return s(ru.ru_utime) + s(ru.ru_stime);
}

class Bench {
 public:
  Bench(kovel::Game& g, std::string shots) : game_(g), shots_(std::move(shots)) {}

  // One frame of `dt`, finished; measured into `row` when given.
  bool frame(double dt, Row* row) {
    const double cpu0 = row ? cpuSeconds() : 0;
    auto t0 = Clock::now();
    bool going = game_.frame(dt);
    glFinish();
    auto t1 = Clock::now();
    if (row) {
      row->cpu += cpuSeconds() - cpu0;
      row->frames.push_back(seconds(t0, t1));
      const kovel::FrameCost& c = game_.lastFrameCost();
      row->sum.physics += c.physics;
      row->sum.scripts += c.scripts;
      row->sum.ui += c.ui;
      row->sum.drawing += c.drawing;
      row->sum.drawCalls += c.drawCalls;
      row->sum.triangles += c.triangles;
      row->sum.drawAllocations += c.drawAllocations;
      row->sum.uiAllocations += c.uiAllocations;
      row->sum.worldScale += c.worldScale;
      row->sum.worldKept += c.worldKept;
    }
    return going;
  }

  // Loads a scene as the game does (at the start of the next frame) and times it to the first
  // finished frame.
  bool open(const std::string& scene, Row& row) {
    auto t0 = Clock::now();
    game_.world().loadScene(scene);
    bool ok = frame(kStep, nullptr);
    row.load = seconds(t0, Clock::now());
    const kovel::Scene* now = game_.world().scene();
    return ok && now && now->name == scene;
  }

  // A measured frame; the last of a row (`last`) is written to the shots folder when asked.
  bool measured(Row& row, bool last) {
    const bool shot = !shots_.empty() && last;
    if (shot) game_.captureNextFrame();
    const bool going = frame(kStep, &row);
    std::string error;
    if (shot && !game_.writeCaptured(shots_ + "/" + row.name + ".png", error))
      std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
    return going;
  }

  void measure(Row& row, int frames, const std::function<void(double)>& before = {}) {
    double played = 0;
    for (int i = 0; i < frames; ++i) {
      if (before) before(played);
      if (!measured(row, i == frames - 1)) break;
      played += kStep;
    }
  }

  kovel::Game& game_;
  std::string shots_;
};

void printHeader() {
  std::printf("%-22s %7s %7s %7s %6s %8s %7s %7s %7s %7s %7s %8s %7s %6s %5s %6s\n", "scene", "frames", "median", "p99",
              "calls", "tris", "phys", "script", "ui", "draw", "allocs", "load", "cpu", "scale", "kept", "peak");
  std::printf("%-22s %7s %7s %7s %6s %8s %7s %7s %7s %7s %7s %8s %7s %6s %5s %6s\n", "", "", "", "", "", "", "", "", "", "",
              "dr/ui", "", "", "", "", "so far");
  std::printf("%-22s %7s %7s %7s %6s %8s %7s %7s %7s %7s %7s %8s %7s %6s %5s %6s\n", "", "", "ms", "ms", "/frame", "/frame",
              "ms", "ms", "ms", "ms", "/frame", "ms", "ms", "", "", "MB");
}

void printRow(const Row& r) {
  if (r.frames.empty()) return;
  const double n = static_cast<double>(r.frames.size());
  char allocs[32];
  std::snprintf(allocs, sizeof allocs, "%.0f/%.0f", r.sum.drawAllocations / n, r.sum.uiAllocations / n);
  std::printf("%-22s %7zu %7.2f %7.2f %6.0f %8.0f %7.2f %7.2f %7.2f %7.2f %7s %8.0f %7.2f %6.2f %5.2f %6.1f\n", r.name.c_str(),
              r.frames.size(), percentile(r.frames, 0.5) * 1e3, percentile(r.frames, 0.99) * 1e3,
              r.sum.drawCalls / n, r.sum.triangles / n, r.sum.physics / n * 1e3, r.sum.scripts / n * 1e3,
              r.sum.ui / n * 1e3, r.sum.drawing / n * 1e3, allocs, r.load * 1e3, r.cpu / n * 1e3,
              r.sum.worldScale / n, r.sum.worldKept / n, r.peak / 1e6);
  std::fflush(stdout);
}

// A copy of the scene files with free drive's scenery and traffic copied until there are `n`
// of each, 200 m apart on a ring of grid places around the map's centre. Returns the folder.
std::string scaledScenes(int n) {
  const fs::path from = fs::path(KOVEL_ASSETS_DIR) / "scenes";
  const fs::path to = fs::temp_directory_path() / ("frame_bench_scenes_" + std::to_string(n));
  fs::create_directories(to);
  for (auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
  const fs::path file = to / "kovel-gameplay-1.json";
  nlohmann::json scene;
  std::ifstream(file) >> scene;
  nlohmann::json* level = nullptr;
  for (auto& root : scene["objects"])
    if (root["name"] == "Levels")
      for (auto& l : root["children"])
        if (l["name"] == "Level20") level = &l;
  if (!level) return from.string();
  nlohmann::json parts = nlohmann::json::array();
  for (auto& c : (*level)["children"]) {
    std::string name = c["name"];
    if (name == "Roads" || name == "Scenery" || name == "Traffic" || name == "Cones" || name == "StopSign" ||
        name.rfind("Light", 0) == 0)
      parts.push_back(c);
  }
  std::vector<std::pair<int, int>> places;
  for (int x = -2; x <= 2; ++x)
    for (int z = -2; z <= 2; ++z)
      if (x || z) places.emplace_back(x, z);
  std::stable_sort(places.begin(), places.end(),
                   [](auto a, auto b) { return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second; });
  for (int k = 1; k < n && k <= static_cast<int>(places.size()); ++k) {
    nlohmann::json copy;
    copy["name"] = "Copy" + std::to_string(k);
    copy["position"] = {places[k - 1].first * 200.0, 0.0, places[k - 1].second * 200.0};
    copy["children"] = parts;
    (*level)["children"].push_back(copy);
  }
  std::ofstream(file) << scene.dump();
  return to.string();
}

std::string levelName(int level) { return level == 20 ? "free drive" : "level " + std::to_string(level + 1); }

// "WxH" into its two numbers; false if it is not two positive numbers.
bool parseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X') || a < 64 || b < 64 ||
      a > 8192 || b > 8192)
    return false;
  w = a;
  h = b;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  auto start = Clock::now();
  kovel::counted::counting = true;  // the main thread's allocations
  const bench::Options args(
      argc, argv,
      "usage: frame_bench [--frames 90] [--levels A-B] [--drive S] [--free S] [--threads N] [--size WxH]\n"
      "                   [--world-scale S] [--prepass 1] [--scale N] [--only NAME] [--shots DIR]\n"
      "  --frames   frames measured on each screen that waits for the player\n"
      "  --levels   the levels run, A-B or one number (0-20, 23)\n"
      "  --drive    at most S s of game time of each lesson's drive (default: to its completion panel)\n"
      "  --free     S s of game time of free drive's drive (default 300)\n"
      "  --threads  the software renderer's threads (LP_NUM_THREADS)\n"
      "  --size     the window's size in pixels (default 1280x720)\n"
      "  --world-scale  the world's resolution scale fixed, 0.6-1 (default 0: chosen each frame)\n"
      "  --prepass  1: the renderer's depth pre-pass on\n"
      "  --scale    free drive with its scenery and traffic copied N times (1-25)\n"
      "  --only     only the screens whose name starts with NAME\n"
      "  --shots    each screen's last measured frame to DIR/NAME.png\n",
      {"frames", "levels", "drive", "free", "threads", "size", "world-scale", "prepass", "scale", "only", "shots"});
  int frames = std::max(1, int(args.number("frames", 90))), firstLevel = 0, lastLevel = kovel::kCrossingsLevel;
  int scale = std::clamp(int(args.number("scale", 1)), 1, 25);
  const double driveLimit = args.number("drive", 0), freeDrive = std::max(1.0, args.number("free", 300));
  std::string only = args.text("only"), shots = args.text("shots");
  if (args.has("levels")) {
    std::string levels = args.text("levels");
    firstLevel = std::clamp(std::atoi(levels.c_str()), 0, kovel::kCrossingsLevel);
    auto dash = levels.find('-');
    lastLevel = dash == std::string::npos ? firstLevel : std::clamp(std::atoi(levels.c_str() + dash + 1), 0, kovel::kCrossingsLevel);
  }
  int width = 1280, height = 720;
  if (args.has("size") && !parseSize(args.text("size"), width, height)) {
    std::fprintf(stderr, "frame_bench: --size wants WxH, e.g. 1920x1080, not %s\n", args.text("size").c_str());
    return 2;
  }
  // Read by the software renderer when its context is made, so it is set before the window.
  if (args.has("threads")) {
    const int threads = int(args.number("threads", 0));
    if (threads < 0 || threads > 64) {
      std::fprintf(stderr, "frame_bench: --threads wants 0 to 64\n");
      return 2;
    }
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
  }
  const char* threadsSet = std::getenv("LP_NUM_THREADS");
  std::error_code made;
  if (!shots.empty()) std::filesystem::create_directories(shots, made);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  kovel::GameSetup setup;
  setup.options.scenesDir = scale > 1 ? scaledScenes(scale) : std::string(KOVEL_ASSETS_DIR) + "/scenes";
  setup.options.assetsDir = KOVEL_ASSETS_DIR;
  setup.options.firstScene = kovel::scenes::kSplash;
  setup.options.settingsPath = ":memory:";
  setup.options.width = width;
  setup.options.height = height;
  setup.echoLog = false;
  setup.sound = false;
  setup.waitForDisplay = false;
  setup.finishEachPart = true;
  setup.allocationCount = kovel::counted::count;
  const double worldScale = args.number("world-scale", 0);
  if (worldScale != 0 && (worldScale < 0.6 || worldScale > 1)) {
    std::fprintf(stderr, "frame_bench: --world-scale wants 0.6 to 1, or 0\n");
    return 2;
  }
  setup.worldScale = static_cast<float>(worldScale);
  setup.depthPrepass = args.number("prepass", 0) != 0;
  std::string error;
  auto game = kovel::Game::create(setup, error);
  if (!game) {
    std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
    return 1;
  }
  if (!game->openFirstScene()) {
    std::fprintf(stderr, "frame_bench: the splash did not open\n");
    return 1;
  }
  Bench bench(*game, shots);
  Row splash;
  splash.name = "splash";
  bench.measured(splash, frames == 1);
  const double firstFrame = seconds(start, Clock::now()), firstFromStart = sinceProcessStart(), firstCpu = cpuSeconds();
  splash.load = firstFrame;

  std::printf("frame_bench: %dx%d, offscreen software renderer, LP_NUM_THREADS=%s, every frame finished; %d frames "
              "per waiting screen, %s%s\n",
              game->width(), game->height(), threadsSet ? threadsSet : "(its default)", frames,
              driveLimit > 0 ? ("drives of at most " + std::to_string(int(driveLimit)) + " s").c_str()
                             : "whole drives",
              scale > 1 ? (", free drive's scenery and traffic x" + std::to_string(scale)).c_str() : "");
  printHeader();
  auto wanted = [&](const std::string& name) { return only.empty() || name.rfind(only, 0) == 0; };
  std::vector<Row> rows;
  kovel::World& world = game->world();
  auto keep = [&](Row& r) {
    r.peak = peakBytes();
    printRow(r);
    rows.push_back(std::move(r));
  };
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "frame_bench: %s\n", why.c_str());
    return 1;
  };
  // A click at the centre of what is at `path`, as the mouse gives it, over two frames.
  auto click = [&](const std::string& path) {
    kovel::Object* o = world.find(path);
    if (!o || !o->shown()) return false;
    game->pushClick(game->screen().centreOf(o->id()), true);
    bench.frame(kStep, nullptr);
    game->pushClick(game->screen().centreOf(o->id()), false);
    bench.frame(kStep, nullptr);
    return true;
  };
  // `frames` frames of a screen that waits for the player, already on screen.
  auto standing = [&](const std::string& name) {
    if (!wanted(name)) return;
    Row r;
    r.name = name;
    bench.measure(r, frames);
    keep(r);
  };

  // The splash as the game starts on it, to the main menu it leads to (or `frames` frames).
  if (wanted("splash")) {
    for (int i = 1; i < frames && world.scene() && world.scene()->name == kovel::scenes::kSplash; ++i)
      bench.measured(splash, i == frames - 1);
    keep(splash);
  }
  auto menu = [&](const char* name, const char* scene) {
    if (!wanted(name)) return;
    Row r;
    r.name = name;
    if (!bench.open(scene, r)) return;
    bench.measure(r, frames);
    keep(r);
  };
  menu("main menu", kovel::scenes::kMainMenu);
  menu("level selection", kovel::scenes::kLevelSelection);

  // Opens a level and measures its set-up to START ENGINE (the intro row), then presses it and
  // hands the car to the autopilot. False if the level did not come to START ENGINE.
  auto startLevel = [&](int level, const std::string& name, bool measuredIntro) {
    game->setAutopilot(false);
    game->setScriptedDrive(std::nullopt);
    kovel::LevelNO = level;
    Row intro;
    intro.name = name + " intro";
    if (!bench.open(kovel::sceneOfLevel(level), intro)) return false;
    // The intro row is always `frames` frames of what the player sees before pressing START
    // ENGINE: the set-up as it plays, then, where START ENGINE shows sooner, the standing card.
    std::string button;
    for (int i = 0;; ++i) {
      button = kovel::shownEngineButton(world);
      const bool measured = measuredIntro && i < frames;
      if (!button.empty() && !measured) break;
      if (i > 2000) return false;
      if (measured) bench.measured(intro, i == frames - 1);
      else bench.frame(0.1, nullptr);
    }
    if (measuredIntro) keep(intro);
    if (!click(button)) return false;
    game->setAutopilot(true);
    return true;
  };
  auto gameTime = [&] { return kovel::ticksToSeconds(world.gameTime()); };

  bool afterFirstRun = false;
  for (int level = firstLevel; level <= lastLevel; ++level) {
    const std::string name = levelName(level);
    const bool free = level == 20;
    if (!kovel::levelExists(level) || !wanted(name)) continue;
    if (!startLevel(level, name, wanted(name + " intro"))) return fail(name + ": no START ENGINE");
    // The whole drive, to the completion panel (free drive: its time); the pause panel once,
    // a few seconds into the first drive, measured in a row of its own.
    Row drive;
    drive.name = name;
    const double from = gameTime(), limit = free ? freeDrive : driveLimit > 0 ? driveLimit : 240;
    bool paused = afterFirstRun;
    kovel::LevelEnd end = kovel::LevelEnd::Playing;
    for (long long i = 0;; ++i) {
      const double driven = gameTime() - from;
      end = kovel::levelEnd(world);
      if (end != kovel::LevelEnd::Playing || driven >= limit || i > 2 * 60 * 240) break;
      if (!paused && driven >= 3 && wanted("pause panel")) {
        paused = true;
        game->setAutopilot(false);
        if (!click("DriveCanvas/ControllerButtons/Pause")) return fail("no pause button in " + name);
        standing("pause panel");
        if (!click("PauseScreen/PausePanel/Resume")) return fail("no resume button on the pause panel");
        game->setAutopilot(true);
      }
      bench.measured(drive, false);
    }
    // The drive's last frame, for the pictures.
    bench.measured(drive, true);
    keep(drive);
    if (end == kovel::LevelEnd::Failed) return fail(name + ": the autopilot failed the level");
    if (free) continue;
    if (end != kovel::LevelEnd::Completed) {
      if (driveLimit > 0) continue;  // cut short on purpose
      return fail(name + ": no completion panel within 240 s");
    }
    game->setAutopilot(false);
    if (game->ads().interstitialOpen()) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym.sym = SDLK_ESCAPE;
      SDL_PushEvent(&e);
      e.type = SDL_KEYUP;
      e.key.state = SDL_RELEASED;
      SDL_PushEvent(&e);
      bench.frame(kStep, nullptr);
    }
    standing(name + " completed");
    if (afterFirstRun) continue;
    afterFirstRun = true;
    // The report of the first run and its replay.
    if (wanted("report") || wanted("replay")) {
      if (!click("EndScreen/Completepanel/Report")) return fail("no report button on the completion panel");
      standing("report");
      if (!click("ReportScreen/ReportCard/Replay")) return fail("no replay button on the report");
      standing("replay");
    }
  }
  game->setAutopilot(false);

  // A level failed a little way in, as an enemy's contact fails it: the failure panel.
  if (wanted("failure panel")) {
    const int level = firstLevel == 20 ? 0 : firstLevel;
    if (!startLevel(level, levelName(level), false)) return fail("no START ENGINE for the failure panel");
    for (int i = 0; i < 60; ++i) bench.frame(kStep, nullptr);
    game->setAutopilot(false);
    kovel::Object* controller = world.find("Controller");
    bool called = false;
    if (controller)
      for (kovel::Script* s : controller->getAll<kovel::Script>())
        if (const kovel::OpDesc* d = s->type()->op("levelFailed"); d && s->typeName() == "gameplay1") {
          world.guarded(*s, [&] { d->call(*s, kovel::OpArg{}); });
          called = true;
        }
    if (!called) return fail("the level controller has no levelFailed");
    for (int i = 0; i < 15 * 60 && kovel::levelEnd(world) != kovel::LevelEnd::Failed; ++i) bench.frame(kStep, nullptr);
    if (kovel::levelEnd(world) != kovel::LevelEnd::Failed) return fail("no failure panel");
    // Its panel is shown once the end's camera has come round.
    for (int i = 0; i < 15 * 60; ++i) {
      kovel::Object* panel = world.find("EndScreen/Failpanel");
      if (panel && panel->shown()) break;
      bench.frame(kStep, nullptr);
    }
    standing("failure panel");
  }

  if (wanted("test track")) {
    Row r;
    r.name = "test track";
    if (bench.open("test-track", r)) {
      bench.measure(r, frames, [&](double t) { game->setScriptedDrive(scriptAt(t)); });
      keep(r);
    }
  }

  double worstP99 = 0, worstMedian = 0;
  std::string worstP99At, worstMedianAt;
  for (auto& r : rows) {
    if (double p = percentile(r.frames, 0.99); p > worstP99) worstP99 = p, worstP99At = r.name;
    if (double m = percentile(r.frames, 0.5); m > worstMedian) worstMedian = m, worstMedianAt = r.name;
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("worst median %.2f ms (%s), worst p99 %.2f ms (%s)\n", worstMedian * 1e3, worstMedianAt.c_str(),
              worstP99 * 1e3, worstP99At.c_str());
  std::printf("first frame (splash) finished at %.0f ms after main's start, %.0f ms after the process's, %.0f ms of "
              "processor time\n",
              firstFrame * 1e3, firstFromStart * 1e3, firstCpu * 1e3);
  // The peak resident size comes in KiB; a MB here is 1,000,000 bytes.
  std::printf("peak memory %.1f MB (10^6 bytes)\n", double(ru.ru_maxrss) * 1024.0 / 1e6);
  return 0;
}
