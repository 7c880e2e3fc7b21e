#pragma once
// Text laid out as the reader of its script expects it: characters to fonts (the language's own
// font first, DejaVu for Latin, digits and what the language's font lacks), right-to-left runs
// ordered by the bidirectional algorithm (FriBidi), each run shaped by HarfBuzz over FreeType
// (Devanagari conjuncts, Arabic joining), lines broken by the Unicode line-breaking rules
// (libunibreak) with no paragraph ending on a lone character, and centred. No window needed: the tests measure every catalogue with it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/TextFit.h"
#include "platform/Language.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace kovel {

class TextShaper {
 public:
  struct Glyph {
    int font = 0;
    unsigned index = 0;  // the glyph in its font
    float x = 0;         // pen position, pixels from the layout's left edge
    float baseline = 0;  // pixels from the layout's top edge down to the glyph's baseline
  };
  struct Shaped {
    std::vector<Glyph> glyphs;
    std::vector<float> lineWidths;
    std::vector<std::pair<int, int>> lines;  // each line's characters: [first, end) of the text's, in reading order
    float width = 0, height = 0;  // pixels
    // Where the letters' ink reaches, pixels from the layout's top edge: above 0 or below `height`
    // where a script's letters stand taller than its lines (Nastaliq's stacks).
    float inkTop = 0, inkBottom = 0;
    int px = 0;
    // The height a box must give the text: its lines with their leading, and its ink, which has
    // none, at least the box itself (see kTextHeightSlack).
    float fitHeight() const { return std::max(height, (inkBottom - inkTop) * kTextHeightSlack); }
  };
  struct Style {
    Writing script = Writing::Latin;
    bool rightToLeft = false;  // the paragraph's direction where its text does not say
    const char* language = "en";
  };

  // False with `error` set when FreeType or the fonts cannot be had.
  bool init(std::string& error);
  TextShaper();
  ~TextShaper();
  // `maxWidth` 0: one line.
  Shaped shape(std::string_view utf8, const Style& style, int px, bool bold, float maxWidth);
  // The same into `out`, whose buffers are reused: with the shaper's own work lists kept from call
  // to call, a text no longer than those before it is laid out without allocating.
  void shape(std::string_view utf8, const Style& style, int px, bool bold, float maxWidth, Shaped& out);
  // The font a character is drawn in, or -1 when none of the script's fonts has it. A neutral
  // character (space, punctuation, digit, mark) the previous one's font has stays in its run.
  int fontFor(char32_t c, Writing script, bool bold, int previous = -1);
  // The face with its pixel size set, for rasterising.
  FT_FaceRec_* face(int font, int px);
  // The file a font was loaded from (for messages).
  const std::string& fileOf(int font) const;

 private:
  struct Font;
  const std::vector<int>& chain(Writing script, bool bold);
  int load(const char* path, int faceIndex);
  void setSize(int font, int px);

  // A run of one font and one level: its glyphs in visual order.
  struct Placed {
    int font;
    unsigned index;
    int cluster;
    float advance, dx, dy;
  };
  struct Run {
    int start = 0, end = 0, level = 0;
    std::vector<Placed> glyphs;
  };
  // shape()'s work lists, per character of the text unless said.
  struct Work {
    std::u32string text;
    std::vector<int> fontOf;
    std::vector<std::uint32_t> types, brackets;  // FriBidi's character and bracket types
    std::vector<signed char> levels;              // and embedding levels
    std::vector<float> advance;
    std::vector<bool> clusterStart;  // one more than the characters
    std::vector<Run> runs;           // the first runCount are this text's
    std::size_t runCount = 0;
    std::vector<char> breaks;  // the line-breaking rules' answer after each character
    std::vector<std::pair<int, int>> lines;
    std::vector<const Run*> order;
  };
  Work work_;
  // A glyph's ink above and below its baseline, pixels, by (font, pixel size, glyph).
  std::unordered_map<unsigned long long, std::pair<float, float>> ink_;
  std::pair<float, float> inkOf(int font, unsigned index, int px);

  FT_LibraryRec_* library_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::vector<std::vector<int>> chains_;  // by script * 2 + bold
};

std::u32string decodeUtf8(std::string_view s);
// Into `out` (replaced), reusing its buffer.
void decodeUtf8(std::string_view s, std::u32string& out);

}  // namespace kovel
