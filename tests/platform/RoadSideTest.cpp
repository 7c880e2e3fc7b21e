// The side of the road: the flag's country's until the player stores one.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/RoadSide.h"
#include "platform/Settings.h"
#include "platform/headless/HeadlessServices.h"

namespace kovel {
namespace {

// The countries' rule of the road, keyed by the name the profile stores for their flags.
const std::map<std::string, bool> kCountryDrivesOnLeft = {
    {"brazil", false},   {"india", true},  {"indonasia", true},    {"japan", true},   {"morocco", false},
    {"pakistan", true},  {"rusia", false}, {"southafrica", true},  {"turkey", false}, {"USA", false},
};

// The flag names the profile's flag buttons store, read from the shipped main menu.
std::set<std::string> offeredFlags() {
  std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/scenes/kovel-mainmenu-1.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  std::set<std::string> flags;
  auto walk = [&](auto&& self, const nlohmann::json& o) -> void {
    if (o.is_object() && o.contains("call") && o["call"] == "PlayerData.setfalgname")
      flags.insert(o.value("arg", ""));
    if (o.is_structured())
      for (const auto& child : o) self(self, child);
  };
  walk(walk, scene);
  return flags;
}

TEST(RoadSide, EveryOfferedFlagGivesItsCountrysSide) {
  const std::set<std::string> flags = offeredFlags();
  ASSERT_FALSE(flags.empty());
  HeadlessServices services;
  Settings& s = *services.services().settings;
  for (const std::string& flag : flags) {
    const auto rule = kCountryDrivesOnLeft.find(flag);
    ASSERT_NE(rule, kCountryDrivesOnLeft.end()) << "a flag with no known rule of the road: " << flag;
    s.setString("flagname", flag);
    EXPECT_EQ(drivesOnLeft(s), rule->second) << flag;
  }
  s.setString("flagname", "");
  EXPECT_FALSE(drivesOnLeft(s)) << "no flag: the right";
}

TEST(RoadSide, AStoredSideOutranksTheFlag) {
  HeadlessServices services;
  Settings& s = *services.services().settings;
  s.setString("flagname", "brazil");
  setDrivesOnLeft(s, true);
  EXPECT_TRUE(drivesOnLeft(s)) << "stored: the left, whatever the flag";
  s.setString("flagname", "india");
  setDrivesOnLeft(s, false);
  EXPECT_FALSE(drivesOnLeft(s)) << "stored: the right, though India drives on the left";
}

}  // namespace
}  // namespace kovel
