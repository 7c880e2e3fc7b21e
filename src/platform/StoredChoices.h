#pragma once
// The player's stored control scheme ("MobileControl") and menu music volume ("MenuMusic"), put
// back when the game's first screens open, so the choices made in the settings outlast a
// restart. A key that was never stored leaves the scene's own value.
#include <optional>

#include "platform/Vehicle.h"

namespace kovel {

class Settings;
class World;

// The stored scheme: 0 touch buttons, 1 steering wheel, 2 tilt. Absent, or any other number: none.
std::optional<ControlScheme> storedControlScheme(const Settings& settings);
std::optional<float> storedMusicVolume(const Settings& settings);
// The stored number of a scheme, as the settings' buttons write it.
int storedNumberOf(ControlScheme scheme);

// Sets the vehicle package's scheme to the stored one, if there is one.
void restoreControlScheme(World& world);

}  // namespace kovel
