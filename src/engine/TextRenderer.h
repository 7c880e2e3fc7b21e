#pragma once
// Text on screen: laid out by the TextShaper in the language's fonts and direction, drawn as
// quads from one glyph atlas (each glyph rasterised once per pixel size, white, tinted when
// drawn). Each distinct (text, pixel size, weight, wrap width, language) keeps its quads until it
// has not been drawn for a while.
#include <GLES3/gl3.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/TextShaper.h"
#include "platform/Math.h"
#include "platform/UiLayout.h"

namespace kovel {

class UiPainter;

class TextRenderer {
 public:
  struct GlyphQuad {
    Rect rect;     // pixels from the layout's top-left corner, y down
    glm::vec4 uv;  // in the atlas: u0, v0 (top), u1, v1 (bottom)
  };
  struct Rendered {
    int width = 0, height = 0;  // pixels
    std::vector<GlyphQuad> quads;
  };
  // False with `error` set when FreeType or the fonts cannot be had; text is then not drawn.
  bool init(std::string& error);
  ~TextRenderer();
  // The language the following text is in: its fonts and its direction.
  void setLanguage(std::string_view code);
  const Language& language() const { return *language_; }
  // Null for empty text or without fonts. `wrapWidth` 0: one line.
  const Rendered* get(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0);
  // Width in pixels of a single line.
  int measure(std::string_view text, int pixelSize, bool bold);
  // Width and height in pixels of the layout get() would give, without drawing it; the height is
  // the one its box must give it (TextShaper::Shaped::fitHeight).
  Vec2 extent(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0);
  // Draws `r` with its bottom-left corner at (x, y), window pixels, y up.
  void draw(UiPainter& painter, const Rendered& r, float x, float y, Colour colour) const;
  // Drops layouts not used for a while.
  void endFrame();
  TextShaper& shaper() { return shaper_; }

 private:
  struct Slot {
    glm::vec4 uv{0};
    float left = 0, top = 0, w = 0, h = 0;  // pixels: bearing from the pen, and size
  };
  const Slot* glyph(int font, unsigned index, int px);
  void clearAtlas();

  // Looked up by a view of the text (std::less<> compares the two kinds of key), so that a text
  // laid out before costs no copy of itself.
  using Key = std::tuple<std::string, int, bool, int, const Language*>;
  using KeyView = std::tuple<std::string_view, int, bool, int, const Language*>;
  struct Entry {
    Rendered r;
    unsigned lastUsed = 0;
  };
  using Entries = std::map<Key, Entry, std::less<>>;
  using Extents = std::map<Key, std::pair<Vec2, unsigned>, std::less<>>;  // and the frame last used
  TextShaper shaper_;
  Entries cache_;
  Extents extents_;
  // Layouts dropped for disuse keep their memory (map node, text, quads) for the next new texts,
  // so that a readout that changes while driving lays itself out without allocating; and the
  // shaper's and the quads' work buffers are kept likewise.
  std::vector<Entries::node_type> spareEntries_;
  std::vector<Extents::node_type> spareExtents_;
  TextShaper::Shaped shaped_;
  std::vector<GlyphQuad> quads_;
  std::unordered_map<unsigned long long, Slot> glyphs_;
  const Language* language_ = &kLanguages[0];
  GLuint atlas_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  unsigned frame_ = 0;
  bool ready_ = false;
};

// The rectangle the letters of `r` drawn at (x, y) cover (as draw() places them); empty for none.
Rect inkOf(const TextRenderer::Rendered& r, float x, float y);
// How far up to move `r`, drawn at (x, y) centred in `box`, so that its ink stays inside: 0 unless
// its letters reach out of the box (Nastaliq's stand taller than its lines), then what centres
// the ink in the box.
float inkShift(const TextRenderer::Rendered& r, float y, const Rect& box);
// A text of `px` pixels laid out to stay inside window rect `r`.
const TextRenderer::Rendered* fitText(TextRenderer& text, std::string_view shown, int px, const Rect& r, bool bold);

}  // namespace kovel
