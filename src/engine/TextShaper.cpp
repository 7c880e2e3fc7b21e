/*
 * Turns UTF-8 text into positioned glyphs. shape() decodes the text, gives each character a font
 * and a bidirectional level, shapes the runs these form, breaks lines from the summed advances and
 * places the glyphs in visual order. Fonts are loaded on first use and named by their index in
 * fonts_, where 0 is the Latin font that init() loads, so init() must succeed before anything is
 * shaped. The work lists, the HarfBuzz buffer and each face's current pixel size are shared
 * between calls without a lock, so one shaper serves one call at a time.
 */
#include "engine/TextShaper.h"

#include "engine/FontLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>
#include <linebreak.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <span>
#include <type_traits>

namespace kovel {

namespace {
// The language's own font, regular then bold, found through fontconfig; the Latin font follows
// every one of them.
struct ScriptFonts {
  std::string regular, bold;
  int face = 0;
};
ScriptFonts fontsOf(const char* lang, const char* family) {
  FoundFont regular = findFont(lang, family, false);
  return {regular.path, findFont(lang, family, true).path, regular.face};
}
// Latin gives empty paths, so chain() adds just the DejaVu fonts for it.
ScriptFonts fontsOf(Writing s) {
  switch (s) {
    case Writing::Devanagari: return fontsOf("hi", "Noto Sans Devanagari");
    case Writing::Arabic: return fontsOf("ar", "Noto Sans Arabic UI");
    // Nastaliq is the hand Urdu is read in; Naskh-style Arabic fonts read as foreign to it.
    case Writing::Urdu: return fontsOf("ur", "Noto Nastaliq Urdu");
    // The Japanese face of the collections (kanji in their Japanese forms).
    case Writing::Japanese: return fontsOf("ja", "Noto Sans CJK JP");
    case Writing::Latin: break;
  }
  return {};
}

// What trimmed() drops at a line's ends and characters() leaves uncounted: space, newline and the
// ideographic space. A no-break space is not among them and keeps its width.
bool space(char32_t c) { return c == ' ' || c == '\n' || c == 0x3000; }
}  // namespace

struct TextShaper::Font {
  std::string path;
  FT_Face face = nullptr;
  hb_font_t* hb = nullptr;
  int px = 0;
  ~Font() {
    if (hb) hb_font_destroy(hb);
    if (face) FT_Done_Face(face);
  }
};

// A byte that cannot lead a sequence, or a sequence cut short by the end, becomes one U+FFFD and
// decoding resumes at the next byte: a final E3 81 gives two of them.
void decodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, then each following byte adds six bits. E3 81 82 has
    // n = 3: E3 & 0F = 3, then 3 << 6 | 1 = C1, then C1 << 6 | 2 = 3042.
    char32_t v = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += v;
    i += n;
  }
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  decodeUtf8(s, out);
  return out;
}

bool TextShaper::init(std::string& error) {
  if (FT_Init_FreeType(&library_) != 0) return error = "text: FreeType did not start", false;
  static std::once_flag breakTables;
  // libunibreak's tables belong to the whole process, so they are prepared once however many
  // shapers start.
  std::call_once(breakTables, init_linebreak);
  buffer_ = hb_buffer_create();
  chains_.resize(10);  // every writing, regular and bold: chain() never moves them
  // Loaded before any other font so that it gets index 0, the index chain() ends every list with.
  FoundFont latin = findFont("en", "DejaVu Sans", false);
  if (latin.path.empty() || load(latin.path.c_str(), latin.face) < 0)
    return error = "text: no font for Latin text is installed (fonts-dejavu-core)", false;
  return true;
}

TextShaper::TextShaper() = default;

TextShaper::~TextShaper() {
  // Faces belong to the library: FT_Done_FreeType destroys those still open, and a Font released
  // after it would free its face a second time.
  fonts_.clear();
  if (buffer_) hb_buffer_destroy(buffer_);
  if (library_) FT_Done_FreeType(library_);
}

// Returns the font's index, or -1 when the file cannot be opened. Indices stay valid for the
// shaper's life, since fonts_ only grows until the destructor.
int TextShaper::load(const char* path, int faceIndex) {
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->path == path) return static_cast<int>(i);
  if (!std::ifstream(path)) return -1;
  auto f = std::make_unique<Font>();
  f->path = path;
  if (FT_New_Face(library_, path, faceIndex, &f->face) != 0) return -1;
  // The HarfBuzz font takes its scale from the face, so the face needs a size first; px records it
  // for setSize() to compare with.
  FT_Set_Pixel_Sizes(f->face, 0, 16);
  f->px = 16;
  // HarfBuzz takes its own reference to the face, which is why ~Font releases both.
  f->hb = hb_ft_font_create_referenced(f->face);
  fonts_.push_back(std::move(f));
  return static_cast<int>(fonts_.size() - 1);
}

const std::string& TextShaper::fileOf(int font) const { return fonts_.at(static_cast<std::size_t>(font))->path; }

// The fonts to try for a script, in order, built on first use. Bold gives the script's bold, its
// regular, Latin bold, then 0; regular gives the script's regular, then 0. A finished list holds
// at least the 0, so an empty one means not built yet.
const std::vector<int>& TextShaper::chain(Writing script, bool bold) {
  std::size_t slot = static_cast<std::size_t>(script) * 2 + (bold ? 1 : 0);
  if (chains_.size() <= slot) chains_.resize(slot + 1);
  std::vector<int>& c = chains_[slot];
  if (!c.empty()) return c;
  ScriptFonts own = fontsOf(script);
  // Regular stands behind bold for letters the bold lacks. When both resolve to one file, load()
  // returns the same index and the search keeps it from being listed twice.
  for (const std::string& p : {bold ? own.bold : own.regular, own.regular})
    if (!p.empty())
      if (int f = load(p.c_str(), own.face); f >= 0 && std::find(c.begin(), c.end(), f) == c.end()) c.push_back(f);
  if (bold)
    if (FoundFont latinBold = findFont("en", "DejaVu Sans", true); !latinBold.path.empty())
      if (int f = load(latinBold.path.c_str(), latinBold.face); f >= 0) c.push_back(f);
  c.push_back(0);
  return c;
}

void TextShaper::setSize(int font, int px) {
  Font& f = *fonts_[static_cast<std::size_t>(font)];
  if (f.px == px) return;
  FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(px));
  // HarfBuzz keeps metrics derived from the face's earlier size; without this call, advances would
  // still be those of the old size.
  hb_ft_font_changed(f.hb);
  f.px = px;
}

// The face is shared, so the size holds only until the same font is asked for at another one, by
// shape() as well.
FT_FaceRec_* TextShaper::face(int font, int px) {
  setSize(font, px);
  return fonts_[static_cast<std::size_t>(font)]->face;
}

std::pair<float, float> TextShaper::inkOf(int font, unsigned index, int px) {
  // Glyph index in the low 32 bits, pixel size from bit 32, font from bit 48; a size must stay
  // below 65536 to keep out of the font's bits.
  unsigned long long key = (static_cast<unsigned long long>(font) << 48) | (static_cast<unsigned long long>(px) << 32) | index;
  if (auto it = ink_.find(key); it != ink_.end()) return it->second;
  // As the renderer loads it: its bitmap's rows are this ink.
  FT_Face f = face(font, px);
  // A blank glyph, or one that fails to load or render, is cached as 0, 0, which shape() takes as
  // no ink.
  std::pair<float, float> ink{0, 0};
  if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0 && FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0 &&
      f->glyph->bitmap.rows > 0)
    ink = {static_cast<float>(f->glyph->bitmap_top),
           static_cast<float>(static_cast<int>(f->glyph->bitmap.rows) - f->glyph->bitmap_top)};
  return ink_[key] = ink;
}

int TextShaper::fontFor(char32_t c, Writing script, bool bold, int previous) {
  // Spaces, punctuation, digits and marks stay in the run they sit in; letters go to the first
  // font of the language that has them (DejaVu has Arabic letters too, but not Noto's forms).
  hb_script_t sc = hb_unicode_script(hb_unicode_funcs_get_default(), c);
  bool neutral = sc == HB_SCRIPT_COMMON || sc == HB_SCRIPT_INHERITED;
  if (neutral && previous >= 0 && FT_Get_Char_Index(fonts_[static_cast<std::size_t>(previous)]->face, c) != 0)
    return previous;
  for (int f : chain(script, bold))
    if (FT_Get_Char_Index(fonts_[static_cast<std::size_t>(f)]->face, c) != 0) return f;
  // Another language's letters (a language's own name in the settings): that language's font.
  for (Writing other : {Writing::Devanagari, Writing::Arabic, Writing::Japanese})
    for (int f : chain(other, bold))
      if (FT_Get_Char_Index(fonts_[static_cast<std::size_t>(f)]->face, c) != 0) return f;
  return -1;
}

TextShaper::Shaped TextShaper::shape(std::string_view utf8, const Style& style, int px, bool bold, float maxWidth) {
  Shaped out;
  shape(utf8, style, px, bold, maxWidth, out);
  return out;
}

// Lets the header declare the work lists with plain integer types and shape() pass them straight
// to FriBidi.
static_assert(std::is_same_v<FriBidiCharType, std::uint32_t> && std::is_same_v<FriBidiBracketType, std::uint32_t> &&
              std::is_same_v<FriBidiLevel, signed char>);

void TextShaper::shape(std::string_view utf8, const Style& style, int px, bool bold, float maxWidth, Shaped& out) {
  out.glyphs.clear();
  out.lineWidths.clear();
  out.lines.clear();
  out.width = out.height = 0;
  out.inkTop = out.inkBottom = 0;
  out.px = px;
  Work& w = work_;
  std::u32string& text = w.text;
  decodeUtf8(utf8, text);
  const int n = static_cast<int>(text.size());
  // This reference must survive the chain() calls fontFor() makes for other scripts, which is why
  // init() sizes chains_ in advance.
  const std::vector<int>& fonts = chain(style.script, bold);
  float ascender = 0, lineHeight = 0;
  // The tallest ascender and line height of the whole list, whichever fonts the text ends up
  // using, so line spacing does not change with the wording.
  for (int f : fonts) {
    FT_Face face = this->face(f, px);
    ascender = std::max(ascender, face->size->metrics.ascender / 64.0f);
    lineHeight = std::max(lineHeight, face->size->metrics.height / 64.0f);
  }
  if (n == 0) return;

  // Fonts and bidirectional levels, per character.
  std::vector<int>& fontOf = w.fontOf;
  fontOf.resize(n);
  for (int i = 0, prev = -1; i < n; ++i) {
    int f = fontFor(text[i], style.script, bold, prev);
    // With no font for the character, the list's last one, Latin, draws its missing-glyph shape.
    fontOf[i] = f < 0 ? fonts.back() : f;
    prev = fontOf[i];
  }
  w.types.resize(n);
  w.brackets.resize(n);
  w.levels.resize(n);
  std::vector<signed char>& levels = w.levels;
  const FriBidiChar* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  fribidi_get_bidi_types(chars, n, w.types.data());
  fribidi_get_bracket_types(chars, n, w.types.data(), w.brackets.data());
  // The weak directions: the first strongly directional character decides, and the style counts
  // only when there is none.
  FriBidiParType base = style.rightToLeft ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
  if (!fribidi_get_par_embedding_levels_ex(w.types.data(), w.brackets.data(), n, &base, levels.data()))
    std::fill(levels.begin(), levels.end(), FriBidiLevel(style.rightToLeft ? 1 : 0));

  // Runs of one font and one level, shaped in the context of the whole text.
  std::vector<float>& advance = w.advance;
  advance.assign(n, 0);
  std::vector<bool>& clusterStart = w.clusterStart;
  clusterStart.assign(n + 1, false);
  clusterStart[n] = true;
  w.runCount = 0;
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && fontOf[j] == fontOf[i] && levels[j] == levels[i]) ++j;
    // Earlier runs are reused, not destroyed, so their glyph buffers keep their capacity; runCount
    // tells which ones belong to this text.
    if (w.runs.size() == w.runCount) w.runs.emplace_back();
    Run& run = w.runs[w.runCount++];
    run.start = i;
    run.end = j;
    run.level = levels[i];
    run.glyphs.clear();
    setSize(fontOf[i], px);
    hb_buffer_clear_contents(buffer_);
    // Passing the whole text with an offset lets letters join across a run's edge, and makes
    // clusters indices into the whole text, as advance and clusterStart need.
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text.data()), n, static_cast<unsigned>(i),
                        j - i);
    hb_buffer_set_direction(buffer_, (levels[i] & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer_, hb_language_from_string(style.language, -1));
    // Fills in only what is still unset, here the script; direction and language stay as given.
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(fonts_[static_cast<std::size_t>(fontOf[i])]->hb, buffer_, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
    for (unsigned g = 0; g < count; ++g) {
      int cl = static_cast<int>(info[g].cluster);
      // Positions come in 64ths of a pixel: an advance of 640 is 10 pixels.
      run.glyphs.push_back({fontOf[i], info[g].codepoint, cl, pos[g].x_advance / 64.0f, pos[g].x_offset / 64.0f,
                            pos[g].y_offset / 64.0f});
      // A cluster's whole width sits on its first character and the others keep 0, so a ligature
      // is measured once; breakable() refuses to split it.
      advance[cl] += pos[g].x_advance / 64.0f;
      clusterStart[cl] = true;
    }
    i = j;
  }
  const std::span<const Run> runs(w.runs.data(), w.runCount);

  // Lines: where the Unicode line-breaking rules allow a break (after spaces and hyphens, between
  // Japanese characters but not before closing marks or small kana) and at newlines, greedy; then
  // a paragraph's last line of one character takes the one before it along, as Japanese
  // typesetting has it.
  std::vector<char>& breaks = w.breaks;
  breaks.resize(n);
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), static_cast<std::size_t>(n), style.language,
                       breaks.data());
  // breaks[k - 1] answers for the gap after character k - 1, so k is the first character of the
  // next line.
  auto breakable = [&](int k) { return k > 0 && k < n && clusterStart[k] && breaks[k - 1] == LINEBREAK_ALLOWBREAK; };
  std::vector<std::pair<int, int>>& lines = w.lines;
  lines.clear();
  auto widthOf = [&](int a, int b) {
    float width = 0;
    for (int k = a; k < b; ++k) width += advance[k];
    return width;
  };
  auto trimmed = [&](int a, int b) {
    while (a < b && space(text[a])) ++a;
    while (b > a && space(text[b - 1])) --b;
    return std::make_pair(a, b);
  };
  auto characters = [&](std::pair<int, int> line) {
    int count = 0;
    for (int k = line.first; k < line.second; ++k) count += clusterStart[k] && !space(text[k]);
    return count;
  };
  // An overflow is noticed one break late, and the line then ends at the previous break. With a
  // limit of 100 and widths of 60, 95 and 140 at successive breaks, the line ends at the second. A
  // piece without a break inside stays whole, even if too wide.
  for (int start = 0, paragraph = 0, lastBreak = -1, k = 1; k <= n; ++k) {
    bool hard = k == n || breaks[k - 1] == LINEBREAK_MUSTBREAK;
    if (!hard && !breakable(k)) continue;
    auto [a, b] = trimmed(start, k);
    if (maxWidth > 0 && widthOf(a, b) > maxWidth && lastBreak > start) {
      lines.push_back(trimmed(start, lastBreak));
      start = lastBreak;
    }
    if (hard) {
      lines.push_back(trimmed(start, k));
      // Lone: the latest break before it that leaves the line above something and fits.
      const std::size_t lastLine = lines.size() - 1;
      // start > paragraph means this paragraph already has a line above, so lastLine - 1 exists
      // and no other paragraph's line is touched.
      if (maxWidth > 0 && start > paragraph && characters(lines[lastLine]) == 1)
        for (int p = start - 1; p > lines[lastLine - 1].first; --p) {
          if (!breakable(p)) continue;
          auto above = trimmed(lines[lastLine - 1].first, p), below = trimmed(p, k);
          if (characters(above) > 0 && widthOf(below.first, below.second) <= maxWidth) {
            lines[lastLine - 1] = above;
            lines[lastLine] = below;
          }
          break;
        }
      start = paragraph = k;
    }
    lastBreak = k;
  }
  out.lines.assign(lines.begin(), lines.end());

  // Each line's runs in visual order (reversing runs of each level and above, highest first),
  // then the glyphs placed left to right and the line centred.
  float widest = 0;
  for (auto [a, b] : lines) widest = std::max(widest, widthOf(a, b));
  std::vector<const Run*>& order = w.order;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    auto [a, b] = lines[li];
    order.clear();
    int highest = 0, lowestOdd = 255;
    for (const Run& r : runs)
      if (r.end > a && r.start < b) {
        order.push_back(&r);
        highest = std::max(highest, r.level);
        if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
      }
    // Runs at levels 0 1 2 1 0, called A B C D E, come out as A D C B E: level 2 reverses C alone,
    // level 1 reverses B C D. Without an odd level, lowestOdd stays 255 and nothing moves.
    for (int lev = highest; lev >= lowestOdd && lev > 0; --lev)
      for (std::size_t s = 0; s < order.size();) {
        if (order[s]->level < lev) {
          ++s;
          continue;
        }
        std::size_t e = s;
        while (e < order.size() && order[e]->level >= lev) ++e;
        std::reverse(order.begin() + static_cast<long>(s), order.begin() + static_cast<long>(e));
        s = e;
      }
    float width = widthOf(a, b);
    // Centred on the widest line, not on maxWidth: a line of 120 under one of 200 starts at 40.
    float pen = (widest - width) / 2;
    float baseline = li * lineHeight + ascender;
    for (const Run* r : order)
      for (const Placed& g : r->glyphs) {
        // A run may span several lines; each line takes only the glyphs of its own characters,
        // which also drops the trimmed spaces.
        if (g.cluster < a || g.cluster >= b) continue;
        // HarfBuzz offsets grow upwards and the layout's y downwards, hence the subtraction.
        out.glyphs.push_back({g.font, g.index, pen + g.dx, baseline - g.dy});
        auto [above, below] = inkOf(g.font, g.index, px);
        if (above + below > 0) {
          // Equal bounds mean no ink so far; the first inked glyph sets both, so the initial zeros
          // never stretch the range.
          bool first = out.inkTop == out.inkBottom;
          out.inkTop = first ? baseline - g.dy - above : std::min(out.inkTop, baseline - g.dy - above);
          out.inkBottom = first ? baseline - g.dy + below : std::max(out.inkBottom, baseline - g.dy + below);
        }
        pen += g.advance;
      }
    out.lineWidths.push_back(width);
  }
  out.width = widest;
  out.height = lines.size() * lineHeight;
}

}  // namespace kovel
