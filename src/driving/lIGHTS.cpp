#include "driving/lIGHTS.h"

namespace kovel {

// Once, when the light first becomes active; showing it again after a hide does not restart
// the cycle.
void lIGHTS::start() { run(LightingSettings()); }

Sequence lIGHTS::LightingSettings() {
  Red->show();
  co_await wait(5.0);
  Red->hide();
  Yellow->show();
  co_await wait(5.0);
  Yellow->hide();
  Green->show();
  co_await wait(5.0);
  Green->hide();
  run(LightingSettings());
}

}  // namespace kovel
