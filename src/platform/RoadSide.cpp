/*
 * Answers the driving side from the stored setting when there is one, else from the profile's
 * flag; only the setter writes.
 */
#include "platform/RoadSide.h"

#include <algorithm>
#include <array>

#include "platform/Settings.h"

namespace kovel {

bool flagDrivesOnLeft(const std::string& flagname) {
  // As the profile stores them: India, Japan, Pakistan and South Africa.
  constexpr std::array<const char*, 4> kLeft = {"india", "japan", "pakistan", "southafrica"};
  return std::any_of(kLeft.begin(), kLeft.end(), [&](const char* f) { return flagname == f; });
}

bool drivesOnLeft(const Settings& settings) {
  // A stored 0 still counts as a choice, so the flag is then not consulted.
  if (settings.has(kDriveOnLeftKey)) return settings.getInt(kDriveOnLeftKey) == 1;
  return flagDrivesOnLeft(settings.getString("flagname"));
}

void setDrivesOnLeft(Settings& settings, bool left) { settings.setInt(kDriveOnLeftKey, left ? 1 : 0); }

}  // namespace kovel
