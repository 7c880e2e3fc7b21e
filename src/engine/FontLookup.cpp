#include "engine/FontLookup.h"

#include <fontconfig/fontconfig.h>

namespace kovel {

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

}  // namespace kovel
