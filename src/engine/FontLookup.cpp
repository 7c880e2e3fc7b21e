#include "engine/FontLookup.h"

#include <fontconfig/fontconfig.h>

namespace kovel {

FoundFont findFont(const char* lang, const char* family, bool bold) {
  FoundFont out;
  if (!FcInit()) return out;
  FcPattern* want = FcPatternCreate();
  FcPatternAddString(want, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(want, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* got = FcFontMatch(nullptr, want, &result);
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
