#include "driving/TrafficLight.h"

#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

// Once, when the light first becomes active; showing it again after a hide does not restart
// the cycle.
void TrafficLight::start() {
  const bool highContrast = world().settings().getInt(kHighContrastLightsKey) == 1;
  for (std::size_t i = 0; i < Rims.size(); ++i) Rims[static_cast<long long>(i)].setShown(highContrast);
  run(LightingSettings());
}

Sequence TrafficLight::LightingSettings() {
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
