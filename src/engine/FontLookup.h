#pragma once
// The font files of a language, asked of fontconfig by language and family, so that the game
// finds the fonts wherever the system keeps them.
#include <string>

namespace kovel {

struct FoundFont {
  std::string path;  // empty: no installed font writes the language
  int face = 0;      // the face within a collection
};

// The installed font fontconfig prefers for `family`, regular or bold, among those that write
// the language `lang` (an RFC 3066 tag, "ja", "ur"). Empty when none of them covers it.
FoundFont findFont(const char* lang, const char* family, bool bold);

}  // namespace kovel
