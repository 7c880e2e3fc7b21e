#include "platform/TypedText.h"

namespace kovel {

namespace {

// Decodes the code point at `i`, advancing `i`; -1 for a malformed sequence (one byte skipped).
long next(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return -1;
  }
  long cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  static constexpr long kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

bool isControl(long cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// A code point that belongs to the character before it.
bool extends(long cp) {
  return (cp >= 0x0300 && cp <= 0x036F) ||    // combining diacritical marks
         (cp >= 0x0483 && cp <= 0x0489) ||    // Cyrillic
         (cp >= 0x0591 && cp <= 0x05BD) ||    // Hebrew points
         (cp >= 0x064B && cp <= 0x065F) ||    // Arabic marks
         (cp >= 0x0900 && cp <= 0x0903) || (cp >= 0x093A && cp <= 0x094F) ||  // Devanagari signs
         (cp >= 0x0E31 && cp <= 0x0E3A && cp != 0x0E32 && cp != 0x0E33) ||    // Thai vowels above and below
         (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) ||
         (cp >= 0x20D0 && cp <= 0x20FF) ||    // marks for symbols (the keycap)
         (cp >= 0xFE00 && cp <= 0xFE0F) ||    // variation selectors
         (cp >= 0xFE20 && cp <= 0xFE2F) ||
         (cp >= 0x1F3FB && cp <= 0x1F3FF) ||  // skin tones
         (cp >= 0xE0020 && cp <= 0xE007F) ||  // tags (a region's flag)
         (cp >= 0xE0100 && cp <= 0xE01EF) ||  // variation selectors
         cp == 0x200C || cp == 0x200D;        // zero-width non-joiner and joiner
}

bool isRegionalIndicator(long cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

}  // namespace

std::string capCharacters(std::string_view utf8, std::size_t characters) {
  std::string out;
  std::size_t count = 0;
  long previous = -1;
  bool openFlag = false;  // a regional indicator waiting for its pair
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t start = i;
    long cp = next(utf8, i);
    if (cp < 0 || isControl(cp)) continue;
    bool joins = !out.empty() && (extends(cp) || previous == 0x200D || (openFlag && isRegionalIndicator(cp)));
    if (!joins && count++ == characters) break;
    openFlag = isRegionalIndicator(cp) && !(joins && openFlag);
    out.append(utf8.substr(start, i - start));
    previous = cp;
  }
  return out;
}

}  // namespace kovel
