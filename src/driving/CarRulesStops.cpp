// The stop-sign and health-box rules, the brake control and the per-frame rule, driven by the
// three class-wide flags.
#include "driving/CarRules.h"
#include "driving/VoiceCaption.h"
#include "driving/LevelController.h"
#include "platform/World.h"

namespace kovel {

void CarRules::stopSignEntered(Object& stopVolume) {
  speak(*game->Stop);
  game->STOPpng->show();
  Stopcube.set(&stopVolume);
  atStopSign = true;
  run(stopgo());
}

// A missed stop costs nothing: the stop image simply goes.
Sequence CarRules::stopgo() {
  co_await wait(2.0);
  atStopSign = false;
  game->STOPpng->hide();
}

// Started on every frame that sees the stop and brake flags together.
Sequence CarRules::GO() {
  co_await wait(2.0);
  speak(*game->LetsGo);
  game->GOpng->show();
  game->STOPpng->hide();
  co_await wait(2.0);
  game->GOpng->hide();
  atStopSign = false;
}

void CarRules::healthBoxEntered() {
  inHealthBox = true;
  run(stophealthbox());
}

// The penalty window is 1 s; the brake flag then holds 5 s more, so the next health box needs a
// fresh brake.
Sequence CarRules::stophealthbox() {
  co_await wait(1.0);
  inHealthBox = false;
  co_await wait(5.0);
  braked = false;
}

void CarRules::BreakDown() { braked = true; }

void CarRules::update() {
  if (atStopSign && braked) run(GO());
  if (inHealthBox && !braked) {
    TakeDamage(20);
    inHealthBox = false;
    run(hitred());
    world().vibrate();
  }
}

}  // namespace kovel
