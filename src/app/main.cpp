// kovel: the game, or with --headless the frame loop driven by a script.
#include <cstdio>
#include <string>

#include "runner/Options.h"
#include "runner/Session.h"
#ifdef KOVEL_HAVE_ENGINE
#include "engine/Game.h"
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
  if (options.scenesDir.empty()) options.scenesDir = std::string(KOVEL_ASSETS_DIR) + "/scenes";
  if (options.assetsDir.empty()) options.assetsDir = KOVEL_ASSETS_DIR;
  if (options.headless) return kovel::runHeadless(options);
#ifdef KOVEL_HAVE_ENGINE
  return kovel::runGame(options);
#else
  std::fprintf(stderr, "kovel: this build has no window; use --headless\n");
  return 2;
#endif
}
