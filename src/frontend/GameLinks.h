#pragma once
// The addresses the link buttons open: this table is the one place to set them (a distributor
// may point them at a store or a web site). An address is an http or https URL, or "page:NAME",
// a page the game ships in its pages folder (assets/pages/NAME), opened as a file: address in
// the system browser.
#include <string>
#include <string_view>

namespace kovel {

class Object;
class World;

struct GameLink {
  std::string_view key;      // what a button passes
  std::string_view address;
};

inline constexpr GameLink kGameLinks[] = {
    {"privacy-policy", "page:privacy.html"},  // what the game keeps, where, and that nothing leaves
    {"road-rules", "page:road-rules.html"},   // the rule of each lesson
    {"rate", "page:about.html"},              // the game's own store page, where it has one
    {"more-games", "page:about.html"},        // the studio's games
    {"truck", "page:about.html"},             // another of the studio's games
};

// The address to open for `key`, a "page:" one made a file: address in `pagesFolder`; empty for
// a key the table does not have.
std::string gameLinkAddress(std::string_view key, const std::string& pagesFolder);

// Opens the address of `key`. Where no browser could be started, shows `card` (a short note
// saying so), the first time only in this run of the game; a missing card says it in the log.
void openGameLink(World& world, std::string_view key, Object* card);

// The first failure of a run shows the card; later ones only log. Tests start each run afresh.
struct NoBrowserNote {
  static inline bool shown = false;
};

}  // namespace kovel
