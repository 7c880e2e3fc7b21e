#pragma once
// The command line of `kovel`.
#include <optional>
#include <string>

namespace kovel {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string scenesDir;          // default: the game's assets/scenes
  std::string assetsDir;          // default: the game's assets
  std::string firstScene = "splash";
  std::optional<int> level;       // LevelNO before the first scene opens
  std::optional<unsigned> seed;   // the driving test's choice of route
  std::string settingsPath;       // empty: the per-user store; ":memory:" not kept
  double step = 1.0 / 60.0;       // seconds of real time per frame, headless
  std::string physics = "none";   // headless: "none" (contacts only from the script) or "bullet"
  std::string scriptPath;         // headless: "-" for standard input
  std::string tracePath;          // "-" for standard output
  std::string screenshotPath;     // write a PNG after `screenshotAfter` seconds, then quit
  double screenshotAfter = 0;
  bool fullscreen = false;
  int width = 1280, height = 720;
  double quitAfter = 0;           // real game: quit after this many seconds (0: never)
  std::optional<int> timedemo;    // the level the autopilot drives, timed, as fast as frames draw
};

// Parses argv. On a bad argument returns false with `error` set.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
const char* usageText();

}  // namespace kovel
