#pragma once
// Which side of the road the lessons are driven on. Stored setting "DriveOnLeft" (int): 1 on the
// left, 0 on the right; absent, it follows the profile's flag ("flagname"): the countries of the
// flags that drive on the left get the left. Another flag chosen keeps the side the player drives
// on unless the player takes its country's (frontend/CountrySettings.h), which clears the key, so
// the side follows the new flag until the player changes it in the settings.
#include <string>

namespace kovel {

class Settings;

inline constexpr const char* kDriveOnLeftKey = "DriveOnLeft";

// True for the stored names of the flags whose countries drive on the left.
bool flagDrivesOnLeft(const std::string& flagname);
bool drivesOnLeft(const Settings& settings);
void setDrivesOnLeft(Settings& settings, bool left);

}  // namespace kovel
