#include "frontend/SplashScreen.h"

#include "driving/LevelState.h"
#include "platform/StoredChoices.h"
#include "platform/Sound.h"
#include "platform/World.h"

namespace kovel {

// The first screen of the game: the player's stored scheme and music volume hold from here on.
void SplashScreen::start() {
  restoreControlScheme(world());
  if (auto volume = storedMusicVolume(world().settings()))
    for (Object* music : world().findAllWithTag("audio"))
      if (auto* sound = music->get<Sound>()) sound->setVolume(*volume);
  run(loading());
}

Sequence SplashScreen::loading() {
  world().debug("Splash");
  co_await wait(2.0);
  world().loadScene(scenes::kMainMenu);
}

}  // namespace kovel
