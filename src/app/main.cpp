// kovel: the game, or with --headless the frame loop driven by a script.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Language.h"
#include "platform/SceneFolder.h"
#include "runner/Options.h"
#include "runner/Session.h"
#include "store/SqliteSettings.h"
#ifdef KOVEL_HAVE_ENGINE
#include "engine/BulletPhysics.h"
#include "engine/Game.h"
#endif

namespace {

// The game's assets: $KOVEL_ASSETS, else where the install put them beside the binary
// (KOVEL_INSTALLED_ASSETS, relative to the binary's folder: ../share/kovel/assets), else the
// source tree it was built from.
std::string findAssets(const char* argv0) {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("KOVEL_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  fs::path installed = (exe.parent_path() / KOVEL_INSTALLED_ASSETS).lexically_normal();
  if (fs::is_directory(installed / "scenes", ec)) return installed.string();
  return KOVEL_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  kovel::Options options;
  std::string error;
  if (!kovel::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "kovel: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(kovel::usageText(), stdout);
    return 0;
  }
  // A store named on the command line is opened or moved aside only when it is one: a folder or
  // any other file given by mistake is refused before anything is touched.
  if (!options.settingsPath.empty() && options.settingsPath != ":memory:") {
    if (std::string why = kovel::settingsFileRefusal(options.settingsPath); !why.empty()) {
      std::fprintf(stderr, "kovel: --settings %s %s; nothing was changed\n", options.settingsPath.c_str(), why.c_str());
      return 2;
    }
  }
  if (options.assetsDir.empty()) options.assetsDir = findAssets(argv[0]);
  if (options.scenesDir.empty()) options.scenesDir = options.assetsDir + "/scenes";
  kovel::setCatalogueFolder(options.assetsDir + "/locale");
  // The first scene as a person types it: its name or its file's name.
  std::string scene;
  if (!kovel::findScene(options.scenesDir, options.firstScene, scene, error)) {
    std::fprintf(stderr, "kovel: %s\n", error.c_str());
    return 1;
  }
  options.firstScene = scene;
  if (options.headless) {
#ifdef KOVEL_HAVE_ENGINE
    // The window's physics and car, stepped at the same fixed step, with nothing drawn.
    if (options.physics == "bullet") {
      kovel::BulletPhysics physics;
      return kovel::runHeadless(options, {&physics, [&physics](const kovel::DriverControls& c) {
                                            physics.setDriveInput({c.throttle, c.brake, c.steer, false});
                                          }});
    }
#endif
    return kovel::runHeadless(options);
  }
#ifdef KOVEL_HAVE_ENGINE
  if (options.timedemo) return kovel::runTimedemo(options);
  return kovel::runGame(options);
#else
  std::fprintf(stderr, "kovel: this build has no window; use --headless\n");
  return 2;
#endif
}
