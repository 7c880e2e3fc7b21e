/*
 * Waits 2 s of game time after the scene starts, then opens the main menu.
 */
#include "frontend/Splash1.h"

#include "driving/LevelState.h"
#include "platform/World.h"

namespace kovel {

void Splash1::start() { run(loading()); }

Sequence Splash1::loading() {
  world().debug("Splash");
  co_await wait(2.0);
  world().loadScene(scenes::kMainMenu);
}

}  // namespace kovel
