/*
 * Turns text into quads over one glyph atlas and caches the result. On a miss, get() has the
 * shaper lay the text out, fetches each glyph through glyph(), which rasterises it into the atlas
 * the first time, and stores the quads for draw() to place. extent() stops after shaping and keeps
 * sizes in a cache of its own. Cached quads hold atlas coordinates, so the atlas, the glyph table
 * and the layout cache are emptied together. endFrame() advances the clock by which unused layouts
 * age.
 */
#include "engine/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/TextFit.h"
#include "engine/UiPainter.h"

namespace kovel {

namespace {
constexpr unsigned kKeepFrames = 90;
constexpr int kAtlas = 2048;  // pixels square: every script's glyphs at the menu's sizes fit
// The empty texel between glyphs keeps linear filtering from blending in a neighbour's edge.
constexpr int kPad = 1;
constexpr std::size_t kSpareLayouts = 64;  // dropped layouts kept for reuse, of each kind

// Inserts `key`, absent from `map`, in a node taken from `spare` when there is one (its text's
// and value's buffers reused); the value is left as it was in the node, to be set by the caller.
template <class Map, class View>
typename Map::mapped_type& insertReusing(Map& map, std::vector<typename Map::node_type>& spare, const View& key) {
  if (spare.empty()) return map.try_emplace(typename Map::key_type(key)).first->second;
  typename Map::node_type node = std::move(spare.back());
  spare.pop_back();
  // A map's key may be changed only while its node is outside the map; assigning the view's text
  // reuses the old string's buffer.
  node.key() = key;
  return map.insert(std::move(node)).position->second;
}

// Drops the entries of `map` unused for more than kKeepFrames, keeping some of them in `spare`.
template <class Map, class LastUsed>
void dropUnused(Map& map, std::vector<typename Map::node_type>& spare, unsigned frame, LastUsed lastUsed) {
  for (auto it = map.begin(); it != map.end();) {
    // The unsigned difference survives the counter's wrap: last used 5 frames before the wrap and
    // now at frame 5, it still gives 10.
    if (frame - lastUsed(it->second) <= kKeepFrames) ++it;
    else if (spare.size() < kSpareLayouts) spare.push_back(map.extract(it++));
    else it = map.erase(it);
  }
}
}  // namespace

bool TextRenderer::init(std::string& error) {
  if (!shaper_.init(error)) return false;
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  clearAtlas();
  // dropUnused never holds more than this many, so its push_back does not reallocate.
  spareEntries_.reserve(kSpareLayouts);
  spareExtents_.reserve(kSpareLayouts);
  ready_ = true;
  return true;
}

TextRenderer::~TextRenderer() {
  if (atlas_) glDeleteTextures(1, &atlas_);
}

void TextRenderer::setLanguage(std::string_view code) { language_ = &languageOf(code); }

// One byte a texel, the glyphs' coverage in red (a quarter of an RGBA atlas's memory: 4 MB, not
// 16); the painter draws it as white with that alpha.
void TextRenderer::clearAtlas() {
  std::vector<unsigned char> clear(std::size_t(kAtlas) * kAtlas, 0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
  // Quads in cache_ point at texels just wiped, so they go too, and pointers got from get() before
  // this are dead. extents_ stays, since sizes do not depend on the atlas.
  glyphs_.clear();
  cache_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
}

const TextRenderer::Slot* TextRenderer::glyph(int font, unsigned index, int px) {
  // Font from bit 48, pixel size in bits 32 to 47, glyph index below. The callers' clamp to 400
  // keeps the size inside its 16 bits.
  unsigned long long key = (static_cast<unsigned long long>(font) << 48) | (static_cast<unsigned long long>(px) << 32) | index;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  FT_Face face = shaper_.face(font, px);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return nullptr;
  const FT_Bitmap& bm = face->glyph->bitmap;
  Slot s;
  s.left = static_cast<float>(face->glyph->bitmap_left);
  s.top = static_cast<float>(face->glyph->bitmap_top);
  s.w = static_cast<float>(bm.width);
  s.h = static_cast<float>(bm.rows);
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  // A glyph without ink, such as a space, takes no room in the atlas; its slot is still cached,
  // with width 0, and get() makes no quad for it.
  if (w > 0 && h > 0) {
    // Glyphs fill shelves from left to right, each as high as its tallest glyph. With shelfX_ at
    // 2030, a glyph 20 wide needs 2051 of the 2048 texels and so opens a new shelf under this one.
    if (shelfX_ + w + kPad > kAtlas) {
      shelfX_ = 0;
      shelfY_ += shelfH_ + kPad;
      shelfH_ = 0;
    }
    if (shelfY_ + h > kAtlas || w > kAtlas) return nullptr;  // full: the caller starts the atlas again
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The bitmap's rows may be longer in memory than the glyph is wide; at one byte a texel the
    // pitch is also the row length in pixels. It is set back to 0 below so that later uploads are
    // not read with it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, bm.pitch);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE, bm.buffer);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    s.uv = {float(shelfX_) / kAtlas, float(shelfY_) / kAtlas, float(shelfX_ + w) / kAtlas, float(shelfY_ + h) / kAtlas};
    shelfX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h);
  }
  return &(glyphs_[key] = s);
}

const TextRenderer::Rendered* TextRenderer::get(std::string_view text, int px, bool bold, int wrapWidth) {
  if (!ready_ || text.empty()) return nullptr;
  // Clamped before the key is made, so sizes 2 and 4 share one entry.
  px = std::clamp(px, 4, 400);
  const KeyView key{text, px, bold, wrapWidth, language_};
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.r;
  }
  TextShaper::Style style{language_->writing, language_->rightToLeft, language_->code};
  shaper_.shape(text, style, px, bold, static_cast<float>(wrapWidth), shaped_);
  // When the atlas runs out of room it is emptied and the second pass starts again from the first
  // glyph, because the quads gathered so far refer to wiped texels.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool full = false;
    quads_.clear();
    for (const TextShaper::Glyph& g : shaped_.glyphs) {
      const Slot* s = glyph(g.font, g.index, px);
      if (!s) {
        full = true;
        break;
      }
      // The layout's y runs down while a glyph's top is measured up from the baseline: baseline 20
      // and top 15 put the quad at y 5. Whole pixels keep the atlas texels aligned with the
      // layout's pixels.
      if (s->w > 0) quads_.push_back({{std::round(g.x + s->left), std::round(g.baseline - s->top), s->w, s->h}, s->uv});
    }
    if (!full) break;
    clearAtlas();
  }
  // Inserted only now: starting the atlas again empties the cache.
  Entry& e = insertReusing(cache_, spareEntries_, key);
  e.lastUsed = frame_;
  e.r.width = static_cast<int>(std::ceil(shaped_.width));
  e.r.height = static_cast<int>(std::ceil(shaped_.height));
  // The entry takes the new quads and quads_ gets the buffer of the reused node, whose old
  // contents the next miss clears.
  e.r.quads.swap(quads_);
  return &e.r;
}

int TextRenderer::measure(std::string_view text, int px, bool bold) {
  return static_cast<int>(std::ceil(extent(text, px, bold).x));
}

// Rasterises nothing, so fitText can try many sizes without filling the atlas with glyphs that are
// never drawn.
Vec2 TextRenderer::extent(std::string_view text, int px, bool bold, int wrapWidth) {
  if (!ready_ || text.empty()) return {0, 0};
  px = std::clamp(px, 4, 400);
  const KeyView key{text, px, bold, wrapWidth, language_};
  if (auto it = extents_.find(key); it != extents_.end()) {
    it->second.second = frame_;
    return it->second.first;
  }
  TextShaper::Style style{language_->writing, language_->rightToLeft, language_->code};
  shaper_.shape(text, style, px, bold, static_cast<float>(wrapWidth), shaped_);
  Vec2 size{std::ceil(shaped_.width), std::ceil(shaped_.fitHeight())};
  insertReusing(extents_, spareExtents_, key) = {size, frame_};
  return size;
}

void TextRenderer::draw(UiPainter& painter, const Rendered& r, float x, float y, Colour colour) const {
  float top = y + static_cast<float>(r.height);
  UiPainter::Quad q;
  q.texture = atlas_;
  q.coverage = true;
  q.colour = colour;
  for (const GlyphQuad& g : r.quads) {
    // Flips the layout's y-down rows into the window's y-up: at y 100 with a layout 30 high, a
    // quad at y 5 and 12 high gets its bottom edge at 130 - 5 - 12 = 113.
    q.rect = {x + g.rect.x, top - g.rect.y - g.rect.h, g.rect.w, g.rect.h};
    q.uv = g.uv;
    painter.draw(q);
  }
}

void TextRenderer::endFrame() {
  ++frame_;
  dropUnused(cache_, spareEntries_, frame_, [](const Entry& e) { return e.lastUsed; });
  dropUnused(extents_, spareExtents_, frame_, [](const std::pair<Vec2, unsigned>& e) { return e.second; });
}

Rect inkOf(const TextRenderer::Rendered& r, float x, float y) {
  if (r.quads.empty()) return {x, y, 0, 0};
  float top = y + static_cast<float>(r.height);
  // Starts inside out, so that the first quad sets all four edges.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const TextRenderer::GlyphQuad& g : r.quads) {
    x0 = std::min(x0, x + g.rect.x);
    x1 = std::max(x1, x + g.rect.x + g.rect.w);
    y0 = std::min(y0, top - g.rect.y - g.rect.h);
    y1 = std::max(y1, top - g.rect.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

float inkShift(const TextRenderer::Rendered& r, float y, const Rect& box) {
  Rect ink = inkOf(r, 0, y);
  if (ink.h <= 0 || (ink.y >= box.y && ink.y + ink.h <= box.y + box.h)) return 0;
  // For a box from 100 to 140 and ink from 95 to 135, the centres are 120 and 115, so the text
  // moves up 5. Rounding keeps the shift to whole pixels.
  return std::round(box.y + box.h / 2 - (ink.y + ink.h / 2));
}

// Tries sizes through extent() and builds quads only for the one chosen. If even the smallest size
// tried does not fit, that one is still returned; the result is null when get() gives null, as for
// empty text.
const TextRenderer::Rendered* fitText(TextRenderer& text, std::string_view shown, int px, const Rect& r, bool bold) {
  TextFit f = fitText(
      px, r.w, r.h,
      [&](int p, int wrap, float& w, float& h) {
        Vec2 e = text.extent(shown, p, bold, wrap);
        w = e.x;
        h = e.y;
      },
      smallestShrink(text.language().writing));
  return text.get(shown, f.px, bold, f.wrap);
}

}  // namespace kovel
