// kovel: the game, or with --headless the frame loop driven by a script.
#include <cstdio>
#include <string>

#include "platform/DataPaths.h"
#include "platform/Language.h"
#include "platform/SceneFolder.h"
#include "game/Options.h"
#include "runner/Session.h"
#include "store/SqliteSettings.h"
#ifdef KOVEL_HAVE_ENGINE
#include "engine/BulletPhysics.h"
#include "app/WindowRun.h"
#include "app/Game.h"
#endif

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
  if (options.version) {
    std::puts("kovel " KOVEL_VERSION);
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
  // The assets: $KOVEL_ASSETS, the installed folder or the build tree's, all found from the binary.
  if (options.assetsDir.empty()) options.assetsDir = kovel::findAssets(KOVEL_INSTALLED_ASSETS);
  if (options.assetsDir.empty()) {
    std::fprintf(stderr, "kovel: the game's assets were not found (set KOVEL_ASSETS to their folder)\n");
    return 1;
  }
  if (options.scenesDir.empty()) options.scenesDir = options.assetsDir + "/scenes";
  kovel::setCatalogueFolder(kovel::findCatalogues(options.assetsDir));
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
      kovel::SessionPhysics bullet{&physics, [&physics](const kovel::DriverControls& c) {
                                     physics.setDriveInput({c.throttle, c.brake, c.steer, false});
                                   }};
      bullet.car = [&physics] {
        auto car = physics.carState();
        return kovel::CarReading{car.speed, car.lock, car.wheelbase};
      };
      bullet.clearWay = [&physics](kovel::Vec3 from, kovel::Vec3 to, float radius) {
        return physics.clearWay(from, to, radius);
      };
      return kovel::runHeadless(options, std::move(bullet));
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
