#include "engine/FontLookup.h"

#ifdef __EMSCRIPTEN__
#include <cstring>
#include <filesystem>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace kovel {

#ifdef __EMSCRIPTEN__
// In the page the fonts are files of its own in /fonts, the ones the desktop's fontconfig picks
// for each language; the Japanese collection is there once the page has fetched it.
FoundFont findFont(const char* lang, const char* family, bool bold) {
  struct Entry {
    const char *lang, *regular, *bold;
  };
  static constexpr Entry kFonts[] = {
      {"en", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
      {"ar", "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"},
      {"hi", "NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf"},
      {"ur", "NotoNastaliqUrdu-Regular.ttf", "NotoNastaliqUrdu-Bold.ttf"},
      {"ja", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"},
  };
  (void)family;
  FoundFont out;
  for (const Entry& e : kFonts) {
    if (std::strcmp(e.lang, lang) != 0) continue;
    std::string path = std::string("/fonts/") + (bold ? e.bold : e.regular);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) out.path = path;
  }
  return out;
}
#else

namespace {
// The game's own fontconfig configuration, loaded at the first lookup and released at exit (the
// library's default one is never freed).
struct Config {
  FcConfig* config = FcInitLoadConfigAndFonts();
  ~Config() {
    if (config) FcConfigDestroy(config);
  }
};
}  // namespace

FoundFont findFont(const char* lang, const char* family, bool bold) {
  FoundFont out;
  static Config fc;
  if (!fc.config) return out;
  FcPattern* want = FcPatternCreate();
  FcPatternAddString(want, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(want, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(fc.config, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* got = FcFontMatch(fc.config, want, &result);
  // fontconfig always answers with some font: keep it only if it writes the language.
  FcLangSet* langs = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  if (got && FcPatternGetLangSet(got, FC_LANG, 0, &langs) == FcResultMatch &&
      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang &&
      FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch) {
    out.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(got, FC_INDEX, 0, &index) == FcResultMatch) out.face = index;
  }
  if (got) FcPatternDestroy(got);
  FcPatternDestroy(want);
  return out;
}

#endif

}  // namespace kovel
