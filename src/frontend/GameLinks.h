#pragma once
// The addresses the link buttons open: this table is the one place to set them (a distributor
// may point them at a store or a web site). An address is an http or https URL, or "page:NAME",
// a page the game ships in its pages folder (assets/pages/NAME), opened as a file: address in
// the system browser.
#include <string>
#include <string_view>

#include "platform/Script.h"

namespace kovel {

class Object;
class World;

struct GameLink {
  std::string_view key;      // what a button passes
  std::string_view address;
  std::string_view name;     // what the note after a click calls it (the button's own words)
};

// Each button its own page.
inline constexpr GameLink kGameLinks[] = {
    {"privacy-policy", "page:privacy.html", "Privacy"},  // what the game keeps, where, and that nothing leaves
    {"road-rules", "page:road-rules.html", "Road rules"},  // the rule of each lesson
    {"rate", "page:about.html", "Rate us"},                // the game's own store page, where it has one
    {"more-games", "page:more-games.html", "More games"},  // the studio's games
    {"truck", "page:truck.html", "Truck game"},            // another of the studio's games
};

// The address to open for `key`, a "page:" one made a file: address in `pagesFolder`; empty for
// a key the table does not have.
std::string gameLinkAddress(std::string_view key, const std::string& pagesFolder);

class LinkNote;

// Opens the address of `key` and says so on `note` ("Opened in your browser: Privacy"), each
// click. Where no browser could be started, shows `card` (a short note saying so) instead, each
// click too. Either may be missing.
void openGameLink(World& world, std::string_view key, Object* card, LinkNote* note = nullptr);

// A line of text that says which page a link button opened, for a few seconds.
class LinkNote : public Script {
 public:
  static constexpr const char* kTypeName = "LinkNote";
  float seconds = 4;
  // Shows `line` on the object's Text from now, for `seconds`.
  void say(const std::string& line);
  void update() override;

 private:
  double left_ = 0;
};

}  // namespace kovel
