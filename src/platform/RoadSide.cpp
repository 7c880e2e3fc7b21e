#include "platform/RoadSide.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Settings.h"

namespace kovel {

namespace {
struct FlagSide {
  std::string_view flag;  // as the profile stores it
  bool left;              // the country's rule of the road
};
// Every flag the profile offers, with the side its country drives on.
constexpr std::array<FlagSide, 10> kFlagSides = {{
    {"brazil", false},
    {"india", true},
    {"indonasia", true},  // Indonesia
    {"japan", true},
    {"morocco", false},
    {"pakistan", true},
    {"rusia", false},  // Russia
    {"southafrica", true},
    {"turkey", false},
    {"USA", false},
}};
}  // namespace

bool flagDrivesOnLeft(const std::string& flagname) {
  const auto* row = std::find_if(kFlagSides.begin(), kFlagSides.end(),
                                 [&](const FlagSide& f) { return f.flag == flagname; });
  return row != kFlagSides.end() && row->left;
}

bool drivesOnLeft(const Settings& settings) {
  // A stored 0 still counts as a choice, so the flag is then not consulted.
  if (settings.has(kDriveOnLeftKey)) return settings.getInt(kDriveOnLeftKey) == 1;
  return flagDrivesOnLeft(settings.getString("flagname"));
}

void setDrivesOnLeft(Settings& settings, bool left) { settings.setInt(kDriveOnLeftKey, left ? 1 : 0); }

}  // namespace kovel
