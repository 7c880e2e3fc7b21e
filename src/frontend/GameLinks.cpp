/*
 * Turns a link key into an address, opens it and shows the outcome. On success openGameLink()
 * starts a LinkNote, which counts down and hides itself; when the link does not open, the card
 * appears instead. An unknown key shows neither and is reported as an error.
 */
#include "frontend/GameLinks.h"

#include <filesystem>

#include "platform/Language.h"
#include "platform/LinkAddress.h"
#include "platform/Object.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {

std::string gameLinkAddress(std::string_view key, const std::string& pagesFolder) {
  constexpr std::string_view kPage = "page:";
  for (const GameLink& link : kGameLinks) {
    if (link.key != key) continue;
    if (link.address.substr(0, kPage.size()) != kPage) return std::string(link.address);
    // With the pages folder /game/pages, "page:truck.html" becomes /game/pages/truck.html, which
    // is then made a file: address.
    std::filesystem::path page = std::filesystem::path(pagesFolder) / link.address.substr(kPage.size());
    std::error_code ec;
    // With no pages folder the address stays relative, and opening it is refused.
    if (!pagesFolder.empty()) page = std::filesystem::absolute(page, ec);
    return fileAddress(page.lexically_normal().string());
  }
  return {};
}

void openGameLink(World& world, std::string_view key, Object* card, LinkNote* note) {
  std::string address = gameLinkAddress(key, world.pagesFolder());
  if (address.empty()) {
    world.error("no link \"" + std::string(key) + "\" in the game's link table (src/frontend/GameLinks.h)");
    return;
  }
  if (world.openLink(address)) {
    if (!note) return;
    std::string name;
    for (const GameLink& link : kGameLinks)
      if (link.key == key) name = link.name;
    note->say(fillIn(tr(world.settings(), "Opened in your browser: {}"), tr(world.settings(), name)));
    return;
  }
  // Refused or with no browser to take it, the player is told the link cannot open here, each click.
  if (note && note->object().shown()) note->object().hide();
  if (card) card->show();
}

void LinkNote::say(const std::string& line) {
  // The text is set only when it differs, but the countdown restarts on each call, so repeated
  // clicks keep the note up.
  if (Text* t = object().get<Text>(); t && t->text() != line) t->setText(line);
  left_ = seconds;
  object().show();
}

void LinkNote::update() {
  left_ -= world().frameTime();
  if (left_ <= 0) object().hide();
}

}  // namespace kovel
