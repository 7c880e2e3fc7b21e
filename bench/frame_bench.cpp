// The whole game at 1280x720 on the offscreen software renderer, scene by scene as a player sees
// them: the main menu, level selection, each level's set-up (its intro) and its drive by the
// autopilot, free drive (level 20) with its traffic, and the test track on a fixed input script.
// Every frame is finished (glFinish) before its clock stops. One table row per scene: median and
// 99th-percentile frame time, draw calls and triangles per frame, the time in physics, scripts,
// UI and drawing, and the allocations made while drawing the world and the UI ("allocs dr/ui");
// then the first frame and peak memory.
// The last column is the processor time per frame summed over all threads, the rasteriser's
// included: on a shared machine it shows the work done when the wall-clock figures are bent by
// other loads.
//
//   SDL_VIDEODRIVER=offscreen build/release/frame_bench [--frames 90] [--levels 0-20]
//       [--scale N] [--only NAME] [--shots DIR]
//
// --frames    frames measured per scene (each level: its intro, then as many driven)
// --levels    the levels run, "A-B" or one number
// --scale N   free drive with its roads, scenery, lights and traffic cars copied N times in all,
//             placed 200 m apart around the map: the frame should grow with what is on screen,
//             not with what is loaded
// --only      runs only the scenes whose name starts with this ("free", "level 3", "menu", ...)
// --shots     writes each scene's last measured frame to DIR/NAME.png (the runs are fixed-step,
//             so two builds' pictures can be compared)
//
// A level's set-up is measured for its first `--frames` frames at 1/60 s; the rest of it, up
// to START ENGINE, is hurried through in 0.1 s frames that are not measured. Where START ENGINE
// shows sooner (the second series, which opens on its card), the intro row goes on with the
// card standing, so every intro row has `--frames` frames. The default run takes about a
// minute and a half on an idle 15-core machine.
#include <GLES3/gl3.h>
#include <sys/resource.h>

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
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchOptions.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "engine/CountedAllocations.h"
#include "engine/Game.h"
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
  kovel::FrameCost sum;
  double load = 0;  // s from asking for the scene to its first frame finished
  double cpu = 0;   // s of processor time over all the process's threads (the rasteriser's too)
};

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
  std::printf("%-22s %7s %7s %7s %6s %8s %7s %7s %7s %7s %7s %8s %7s\n", "scene", "frames", "median", "p99", "calls",
              "tris", "phys", "script", "ui", "draw", "allocs", "load", "cpu");
  std::printf("%-22s %7s %7s %7s %6s %8s %7s %7s %7s %7s %7s %8s %7s\n", "", "", "", "", "", "", "", "", "", "",
              "dr/ui", "", "");
  std::printf("%-22s %7s %7s %7s %6s %8s %7s %7s %7s %7s %7s %8s %7s\n", "", "", "ms", "ms", "/frame", "/frame",
              "ms", "ms", "ms", "ms", "/frame", "ms", "ms");
}

void printRow(const Row& r) {
  if (r.frames.empty()) return;
  const double n = static_cast<double>(r.frames.size());
  char allocs[32];
  std::snprintf(allocs, sizeof allocs, "%.0f/%.0f", r.sum.drawAllocations / n, r.sum.uiAllocations / n);
  std::printf("%-22s %7zu %7.2f %7.2f %6.0f %8.0f %7.2f %7.2f %7.2f %7.2f %7s %8.0f %7.2f\n", r.name.c_str(),
              r.frames.size(), percentile(r.frames, 0.5) * 1e3, percentile(r.frames, 0.99) * 1e3,
              r.sum.drawCalls / n, r.sum.triangles / n, r.sum.physics / n * 1e3, r.sum.scripts / n * 1e3,
              r.sum.ui / n * 1e3, r.sum.drawing / n * 1e3, allocs, r.load * 1e3, r.cpu / n * 1e3);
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

}  // namespace

int main(int argc, char** argv) {
  auto start = Clock::now();
  kovel::counted::counting = true;  // the main thread's allocations
  const bench::Options args(argc, argv,
                            "usage: frame_bench [--frames 90] [--levels A-B] [--scale N] [--only NAME] [--shots DIR]\n"
                            "  --frames  frames measured per scene\n"
                            "  --levels  the levels run, A-B or one number (0-20, 23)\n"
                            "  --scale   free drive with its scenery and traffic copied N times (1-25)\n"
                            "  --only    only the scenes whose name starts with NAME\n"
                            "  --shots   each scene's last measured frame to DIR/NAME.png\n",
                            {"frames", "levels", "scale", "only", "shots"});
  int frames = std::max(1, int(args.number("frames", 90))), firstLevel = 0, lastLevel = kovel::kCrossingsLevel;
  int scale = std::clamp(int(args.number("scale", 1)), 1, 25);
  std::string only = args.text("only"), shots = args.text("shots");
  if (args.has("levels")) {
    std::string levels = args.text("levels");
    firstLevel = std::atoi(levels.c_str());
    auto dash = levels.find('-');
    lastLevel = dash == std::string::npos ? firstLevel : std::atoi(levels.c_str() + dash + 1);
  }
  std::error_code made;
  if (!shots.empty()) std::filesystem::create_directories(shots, made);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  kovel::GameSetup setup;
  setup.options.scenesDir = scale > 1 ? scaledScenes(scale) : std::string(KOVEL_ASSETS_DIR) + "/scenes";
  setup.options.assetsDir = KOVEL_ASSETS_DIR;
  setup.options.firstScene = kovel::scenes::kMainMenu;
  setup.options.settingsPath = ":memory:";
  setup.options.width = 1280;
  setup.options.height = 720;
  setup.echoLog = false;
  setup.sound = false;
  setup.waitForDisplay = false;
  setup.finishEachPart = true;
  setup.allocationCount = kovel::counted::count;
  std::string error;
  auto game = kovel::Game::create(setup, error);
  if (!game) {
    std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
    return 1;
  }
  if (!game->openFirstScene()) {
    std::fprintf(stderr, "frame_bench: the main menu did not open\n");
    return 1;
  }
  Bench bench(*game, shots);
  bench.frame(kStep, nullptr);
  const double firstFrame = seconds(start, Clock::now());

  std::printf("frame_bench: 1280x720, offscreen software renderer, every frame finished; %d frames per scene%s\n",
              frames, scale > 1 ? (", free drive's scenery and traffic x" + std::to_string(scale)).c_str() : "");
  printHeader();
  auto wanted = [&](const std::string& name) { return only.empty() || name.rfind(only, 0) == 0; };
  std::vector<Row> rows;
  kovel::World& world = game->world();

  auto menu = [&](const char* name, const char* scene) {
    if (!wanted(name)) return;
    Row r;
    r.name = name;
    if (!bench.open(scene, r)) return;
    bench.measure(r, frames);
    printRow(r);
    rows.push_back(std::move(r));
  };
  menu("main menu", kovel::scenes::kMainMenu);
  menu("level selection", kovel::scenes::kLevelSelection);

  for (int level = firstLevel; level <= lastLevel; ++level) {
    const std::string name = levelName(level);
    if (!kovel::levelExists(level) || (!wanted(name) && !wanted(name + " intro"))) continue;
    game->setAutopilot(false);
    game->setScriptedDrive(std::nullopt);
    kovel::LevelNO = level;
    Row intro;
    intro.name = name + " intro";
    if (!bench.open(kovel::sceneOfLevel(level), intro)) {
      std::fprintf(stderr, "frame_bench: %s did not open\n", name.c_str());
      return 1;
    }
    // The intro row is always `frames` frames of what the player sees before pressing START
    // ENGINE: the set-up as it plays, then, where START ENGINE shows sooner, the standing card.
    std::string button;
    for (int i = 0;; ++i) {
      button = kovel::shownEngineButton(world);
      const bool measured = i < frames;
      if (!button.empty() && !measured) break;
      if (i > 2000) {
        std::fprintf(stderr, "frame_bench: %s: no START ENGINE\n", name.c_str());
        return 1;
      }
      if (measured) bench.measured(intro, i == frames - 1);
      else bench.frame(0.1, nullptr);
    }
    printRow(intro);
    kovel::Object* engine = world.find(button);
    game->pushClick(game->screen().centreOf(engine->id()), true);
    bench.frame(kStep, nullptr);
    game->pushClick(game->screen().centreOf(engine->id()), false);
    game->setAutopilot(true);
    Row drive;
    drive.name = name;
    bench.measure(drive, frames);
    printRow(drive);
    rows.push_back(std::move(intro));
    rows.push_back(std::move(drive));
  }
  game->setAutopilot(false);

  if (wanted("test track")) {
    Row r;
    r.name = "test track";
    if (bench.open("test-track", r)) {
      bench.measure(r, frames, [&](double t) { game->setScriptedDrive(scriptAt(t)); });
      printRow(r);
      rows.push_back(std::move(r));
    }
  }

  double worstP99 = 0, worstMedian = 0;
  for (auto& r : rows) {
    worstP99 = std::max(worstP99, percentile(r.frames, 0.99));
    worstMedian = std::max(worstMedian, percentile(r.frames, 0.5));
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("worst median %.2f ms, worst p99 %.2f ms\n", worstMedian * 1e3, worstP99 * 1e3);
  std::printf("first frame (main menu) finished at %.0f ms after start\n", firstFrame * 1e3);
  // The peak resident size comes in KiB; a MB here is 1,000,000 bytes.
  std::printf("peak memory %.1f MB\n", double(ru.ru_maxrss) * 1024.0 / 1e6);
  return 0;
}
