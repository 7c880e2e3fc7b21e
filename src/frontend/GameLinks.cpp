#include "frontend/GameLinks.h"

#include <filesystem>

#include "platform/LinkAddress.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace kovel {

std::string gameLinkAddress(std::string_view key, const std::string& pagesFolder) {
  constexpr std::string_view kPage = "page:";
  for (const GameLink& link : kGameLinks) {
    if (link.key != key) continue;
    if (link.address.substr(0, kPage.size()) != kPage) return std::string(link.address);
    std::filesystem::path page = std::filesystem::path(pagesFolder) / link.address.substr(kPage.size());
    std::error_code ec;
    // With no pages folder the address stays relative, and opening it is refused.
    if (!pagesFolder.empty()) page = std::filesystem::absolute(page, ec);
    return fileAddress(page.lexically_normal().string());
  }
  return {};
}

void openGameLink(World& world, std::string_view key, Object* card) {
  std::string address = gameLinkAddress(key, world.pagesFolder());
  if (address.empty()) {
    world.error("no link \"" + std::string(key) + "\" in the game's link table (src/frontend/GameLinks.h)");
    return;
  }
  // Refused or with no browser to take it, the player is told the link cannot open here.
  if (world.openLink(address) || NoBrowserNote::shown) return;
  NoBrowserNote::shown = true;
  if (card) card->show();
}

}  // namespace kovel
