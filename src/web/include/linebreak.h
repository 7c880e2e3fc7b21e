// Line-break opportunities for the web build, with the interface of the desktop's line-breaking
// library (whose sources the archive does not serve for the web build to compile). It keeps the
// rules the game's texts need: a break after spaces and after a hyphen before a letter, between
// Japanese characters but not before closing marks, small kana or the long-vowel mark, nor after
// opening marks; a newline and the text's end must break.
#pragma once
#include <cstddef>

typedef char32_t utf32_t;
enum { LINEBREAK_MUSTBREAK = 0, LINEBREAK_ALLOWBREAK = 1, LINEBREAK_NOBREAK = 2, LINEBREAK_INSIDEACHAR = 3 };

inline void init_linebreak() {}

namespace kovel_web_linebreak {
inline bool space(utf32_t c) { return c == ' ' || c == 0x3000 || c == '\t'; }
inline bool ideographic(utf32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF01 && c <= 0xFF60) || (c >= 0x3000 && c <= 0x303F);
}
inline bool closing(utf32_t c) {
  for (utf32_t k : U"、。，．」』）〕］｝〉》】！？・ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々")
    if (k && c == k) return true;
  return c == ')' || c == ']' || c == '}' || c == '!' || c == '?' || c == ',' || c == '.' || c == ':' || c == ';';
}
inline bool opening(utf32_t c) {
  for (utf32_t k : U"「『（〔［｛〈《【")
    if (k && c == k) return true;
  return c == '(' || c == '[' || c == '{';
}
inline bool letter(utf32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0; }
}  // namespace kovel_web_linebreak

inline void set_linebreaks_utf32(const utf32_t* s, std::size_t n, const char* /*lang*/, char* brks) {
  using namespace kovel_web_linebreak;
  for (std::size_t i = 0; i < n; ++i) {
    const utf32_t c = s[i];
    if (c == '\n' || i + 1 == n) {
      brks[i] = LINEBREAK_MUSTBREAK;
      continue;
    }
    const utf32_t next = s[i + 1];
    char b = LINEBREAK_NOBREAK;
    if (space(c) && !space(next) && next != '\n') b = LINEBREAK_ALLOWBREAK;
    else if ((c == '-' || c == 0x2010) && letter(next) && i > 0 && letter(s[i - 1])) b = LINEBREAK_ALLOWBREAK;
    else if ((ideographic(c) || ideographic(next)) && !space(c) && !space(next) && !closing(next) && !opening(c))
      b = LINEBREAK_ALLOWBREAK;
    brks[i] = b;
  }
}
