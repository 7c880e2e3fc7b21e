#pragma once
// Text laid out as the reader of its script expects it: characters to fonts (the language's own
// font first, DejaVu for Latin, digits and what the language's font lacks), right-to-left runs
// ordered by the bidirectional algorithm (FriBidi), each run shaped by HarfBuzz over FreeType
// (Devanagari conjuncts, Arabic joining), lines broken at spaces (anywhere between Japanese
// characters) and centred. No window needed: the tests measure every catalogue with it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    float width = 0, height = 0;  // pixels
    int px = 0;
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

  FT_LibraryRec_* library_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::vector<std::vector<int>> chains_;  // by script * 2 + bold
};

std::u32string decodeUtf8(std::string_view s);

}  // namespace kovel
