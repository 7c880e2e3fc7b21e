// The link table: every row opens a page that exists, and every key a scene's button passes
// has its row.
#include "frontend/GameLinks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/LinkAddress.h"

namespace kovel {
namespace {

const std::string kPages = std::string(KOVEL_ASSETS_DIR) + "/pages";

TEST(GameLinks, EveryRowOpensAShippedPageOrAWebAddress) {
  for (const GameLink& link : kGameLinks) {
    const std::string address = gameLinkAddress(link.key, kPages);
    SCOPED_TRACE(std::string(link.key) + " -> " + address);
    LinkKind kind = checkLink(address, kPages).kind;
    EXPECT_NE(kind, LinkKind::Refused);
    if (address.rfind("file://", 0) == 0) {
      EXPECT_EQ(kind, LinkKind::ShippedPage);
      std::ifstream page(address.substr(7));
      std::string text((std::istreambuf_iterator<char>(page)), {});
      EXPECT_NE(text.find("<h1>"), std::string::npos) << "a page with a title";
    }
  }
  EXPECT_EQ(gameLinkAddress("no-such-link", kPages), "");
}

// The menus' link buttons name their row by key (the main menu's operations each open their
// own, level selection's Adds the one its button passes).
TEST(GameLinks, EveryKeyTheMenusPassHasItsRow) {
  std::set<std::string> keys;
  for (const char* file : {"kovel-mainmenu-1.json", "kovel-level-selection-1.json"}) {
    std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/scenes/" + file);
    nlohmann::json scene = nlohmann::json::parse(in);
    auto walk = [&](auto&& self, const nlohmann::json& o) -> void {
      if (o.contains("button") && o["button"].contains("onPress")) {
        const auto& on = o["button"]["onPress"];
        std::string call = on.value("call", "");
        for (const char* op : {"Mainmenu1.privacy", "Mainmenu1.rateus", "Mainmenu1.moregames",
                               "Mainmenu1.AddsTruck", "levelselection1.Adds"})
          if (call == op) keys.insert(on.value("arg", ""));
      }
      for (const auto& c : o.value("children", nlohmann::json::array())) self(self, c);
    };
    for (const auto& o : scene["objects"]) walk(walk, o);
  }
  EXPECT_EQ(keys.size(), 5u) << "privacy, rate us, more games, the truck game, road rules";
  for (const std::string& key : keys) EXPECT_NE(gameLinkAddress(key, kPages), "") << key;
}

}  // namespace
}  // namespace kovel
