// The player's language and units: from the system locale at the first start, from a newly
// picked flag, stepped in the settings; the compiled catalogues read without the C library's
// locales; right-to-left rows of buttons.
#include "platform/Language.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/Settings.h"
#include "platform/UiScreen.h"

namespace kovel {
namespace {

TEST(Language, LocaleNamesGiveTheGamesLanguage) {
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {
      {"fr_MA.UTF-8", "fr"}, {"fr_FR", "fr"},     {"ar_MA.UTF-8", "ar"}, {"hi_IN.UTF-8", "hi"},    {"pt_BR.UTF-8", "pt_BR"},
      {"pt_PT", "pt_BR"},    {"ja_JP.eucJP", "ja"}, {"ur_PK", "ur"},     {"af_ZA.UTF-8", "af"},    {"tr_TR@euro", "tr"},
      {"ru_RU.KOI8-R", "ru"}, {"id_ID", "id"},     {"en_US.UTF-8", "en"}, {"de_DE.UTF-8", "en"},   {"C", "en"},
      {"POSIX", "en"},       {"", "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(languageOfLocale(c.locale), c.language) << c.locale;
}

TEST(Language, TheSystemLocaleIsTakenOnceAndKept) {
  MemorySettings s;
  chooseLanguageAtFirstStart(s, "fr_MA.UTF-8");
  EXPECT_EQ(storedLanguage(s), "fr");
  chooseLanguageAtFirstStart(s, "ja_JP.UTF-8");
  EXPECT_EQ(storedLanguage(s), "fr") << "a later start keeps what was stored";
  s.setString("Language", "xx");
  EXPECT_EQ(storedLanguage(s), "en") << "a code the game does not speak reads as English";
}

TEST(Language, AFlagGivesItsCountrysLanguageAndUnits) {
  struct Case {
    const char* flag;
    const char* before;
    const char* language;
    bool mph;
  } cases[] = {
      {"india", "en", "hi", false},      {"USA", "hi", "en", true},         {"morocco", "en", "ar", false},
      {"morocco", "fr", "fr", false},    {"pakistan", "en", "ur", false},   {"southafrica", "en", "af", false},
      {"japan", "ru", "ja", false},      {"brazil", "en", "pt_BR", false},  {"indonasia", "en", "id", false},
      {"rusia", "en", "ru", false},      {"turkey", "en", "tr", false},     {"atlantis", "tr", "tr", false},
  };
  for (const Case& c : cases) {
    MemorySettings s;
    s.setString("Language", c.before);
    s.setInt("SpeedUnits", c.mph ? 0 : 1);
    applyCountryDefaults(s, c.flag);
    EXPECT_EQ(storedLanguage(s), c.language) << c.flag << " from " << c.before;
    EXPECT_EQ(s.getInt("SpeedUnits"), c.mph ? 1 : 0) << c.flag;
  }
}

TEST(Language, SteppingVisitsEveryLanguageAndComesBack) {
  MemorySettings s;
  std::string seen;
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    seen += storedLanguage(s) + " ";
    stepLanguage(s);
  }
  EXPECT_EQ(seen, "en pt_BR hi id ja ar fr ur ru tr af ");
  EXPECT_EQ(storedLanguage(s), "en");
}

TEST(Language, CataloguesAreReadAsCompiled) {
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
  EXPECT_EQ(translate("hi", "Play"), "खेलें");
  EXPECT_EQ(translate("ar", "Yes"), "نعم");
  EXPECT_EQ(translate("fr", "Settings"), "Réglages");
  EXPECT_EQ(translate("hi", "words in no catalogue"), "words in no catalogue");
  EXPECT_EQ(translate("en", "Play"), "Play");
  EXPECT_EQ(fillIn(translate("ru", "Finish lesson {} to open this one"), "3"), "Пройдите урок 3, чтобы открыть этот");
}

TEST(Language, ABrokenCatalogueLeavesTheMessagesAsTheyAre) {
  std::string folder = testing::TempDir() + "kovel-broken-locale";
  std::string dir = folder + "/hi/LC_MESSAGES";
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  // A header that promises more strings than the file holds, with offsets past its end.
  std::ofstream(dir + "/kovel.mo", std::ios::binary) << std::string("\xde\x12\x04\x95\0\0\0\0\xff\xff\0\0\x1c\0\0\0\xff\xff\xff\x7f", 20)
                                                     << std::string(8, '\xff');
  setCatalogueFolder(folder);
  EXPECT_EQ(translate("hi", "Play"), "Play");
  EXPECT_EQ(translate("ja", "Play"), "Play") << "no file at all";
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
}

TEST(Language, RightToLeftRowsRunTheOtherWayInTheirOwnSpan) {
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    std::vector<float> shift;
  } cases[] = {
      {"two in a row swap places", {{10, 0, 100, 50}, {200, 0, 100, 50}}, {190, -190}},
      {"a column stays", {{10, 0, 100, 50}, {10, 60, 100, 50}}, {0, 0}},
      {"unequal widths keep their gaps", {{0, 0, 50, 20}, {60, 0, 100, 20}}, {110, -60}},
      {"one alone stays; a row beside it mirrors", {{0, 100, 40, 40}, {0, 0, 40, 40}, {50, 0, 40, 40}, {100, 0, 40, 40}},
       {0, 100, 0, -100}},
      {"what takes no part stays", {{0, 0, 0, 0}, {0, 0, 40, 40}, {50, 0, 40, 40}}, {0, 50, -50}},
  };
  for (const Case& c : cases) {
    std::vector<float> shift(c.rects.size(), 1.0f);  // every place written over
    mirroredRows(c.rects, shift);
    EXPECT_EQ(shift, c.shift) << c.what;
  }
}

}  // namespace
}  // namespace kovel
