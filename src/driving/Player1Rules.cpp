// The stop-sign and health-box rules, the brake control and the per-frame rule, driven by the
// three class-wide flags.
#include "driving/Player1.h"
#include "driving/VoiceCaption.h"
#include "driving/gameplay1.h"
#include "platform/World.h"

namespace kovel {

void Player1::stopSignEntered(Object& stopVolume) {
  speak(*game->Stop);
  game->STOPpng->show();
  Stopcube.set(&stopVolume);
  Bool1 = true;
  run(stopgo());
}

// A missed stop costs nothing: the stop image simply goes.
Sequence Player1::stopgo() {
  co_await wait(2.0);
  Bool1 = false;
  game->STOPpng->hide();
}

// Started on every frame that sees the stop and brake flags together.
Sequence Player1::GO() {
  co_await wait(2.0);
  speak(*game->LetsGo);
  game->GOpng->show();
  game->STOPpng->hide();
  co_await wait(2.0);
  game->GOpng->hide();
  Bool1 = false;
}

void Player1::healthBoxEntered() {
  Healthbool = true;
  run(stophealthbox());
}

// The penalty window is 1 s; the brake flag then holds 5 s more, so the next health box needs a
// fresh brake.
Sequence Player1::stophealthbox() {
  co_await wait(1.0);
  Healthbool = false;
  co_await wait(5.0);
  Bool2 = false;
}

void Player1::BreakDown() { Bool2 = true; }

void Player1::update() {
  if (Bool1 && Bool2) run(GO());
  if (Healthbool && !Bool2) {
    TakeDamage(20);
    Healthbool = false;
    run(hitred());
    world().vibrate();
  }
}

}  // namespace kovel
