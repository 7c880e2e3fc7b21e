/*
 * Reads the stored choice at start and writes it on a press; either way exactly one of the two
 * buttons ends up selected.
 */
#include "frontend/LightFaces.h"

#include "driving/TrafficLight.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

// Any stored value but 1 counts as standard.
void LightFaces::start() { mark(world().settings().getInt(kHighContrastLightsKey) == 1); }

void LightFaces::Standard() { choose(false); }
void LightFaces::HighContrast() { choose(true); }

void LightFaces::choose(bool highContrast) {
  world().settings().setInt(kHighContrastLightsKey, highContrast ? 1 : 0);
  mark(highContrast);
}

void LightFaces::mark(bool highContrast) {
  standardButton->selected = !highContrast;
  highContrastButton->selected = highContrast;
}

}  // namespace kovel
