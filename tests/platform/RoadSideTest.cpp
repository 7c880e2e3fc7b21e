// The side of the road: the flag's country's until the player stores one.
#include <gtest/gtest.h>

#include "platform/RoadSide.h"
#include "platform/Settings.h"
#include "platform/headless/HeadlessServices.h"

namespace kovel {
namespace {

// Shows that the side of the road follows the flag name in the settings until setDrivesOnLeft
// stores a side, which then outranks the flag both ways. The flag loops have to come before the
// first store, since after it a change of flag no longer moves the answer.
TEST(RoadSide, FollowsTheFlagUntilTheSideIsStored) {
  HeadlessServices services;
  Settings& s = *services.services().settings;
  for (const char* flag : {"india", "japan", "pakistan", "southafrica"}) {
    s.setString("flagname", flag);
    EXPECT_TRUE(drivesOnLeft(s)) << flag;
  }
  for (const char* flag : {"brazil", "indonasia", "morocco", "rusia", "turkey", "USA", ""}) {
    s.setString("flagname", flag);
    EXPECT_FALSE(drivesOnLeft(s)) << flag;
  }
  setDrivesOnLeft(s, true);
  EXPECT_TRUE(drivesOnLeft(s)) << "stored: the left, whatever the flag";
  s.setString("flagname", "india");
  setDrivesOnLeft(s, false);
  EXPECT_FALSE(drivesOnLeft(s)) << "stored: the right, though India drives on the left";
}

}  // namespace
}  // namespace kovel
