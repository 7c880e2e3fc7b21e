/*
 * Translates between stored settings and the game's control scheme and music volume, and puts a
 * stored scheme back into the world.
 */
#include "platform/StoredChoices.h"

#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

std::optional<ControlScheme> storedControlScheme(const Settings& settings) {
  // Needed because getInt() gives 0 for a missing key, which would read as touch buttons.
  if (!settings.has("MobileControl")) return std::nullopt;
  switch (settings.getInt("MobileControl")) {
    case 0: return ControlScheme::TouchButtons;
    case 1: return ControlScheme::SteeringWheel;
    case 2: return ControlScheme::Tilt;
    default: return std::nullopt;
  }
}

std::optional<float> storedMusicVolume(const Settings& settings) {
  if (!settings.has("MenuMusic")) return std::nullopt;
  return settings.getFloat("MenuMusic");
}

// The inverse of the switch in storedControlScheme(); change both together, or a saved scheme
// comes back as another.
int storedNumberOf(ControlScheme scheme) {
  switch (scheme) {
    case ControlScheme::TouchButtons: return 0;
    case ControlScheme::SteeringWheel: return 1;
    case ControlScheme::Tilt: return 2;
  }
  return 0;
}

void restoreControlScheme(World& world) {
  if (auto scheme = storedControlScheme(world.settings())) world.setControlScheme(*scheme);
}

}  // namespace kovel
