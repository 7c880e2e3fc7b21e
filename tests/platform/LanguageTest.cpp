// The player's language and units: from the system locale at the first start, from a newly
// picked flag, stepped in the settings; the compiled catalogues read without the C library's
// locales; right-to-left rows of buttons.
#include "platform/Language.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Settings.h"
#include "platform/UiScreen.h"

namespace kovel {
namespace {

// Encoding and modifier after the name play no part. A territory does not have to match either:
// pt_PT gets pt_BR, the Portuguese the game has. Languages it lacks, such as de_DE, and the "C"
// and "POSIX" locales give English.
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
  // Writes only when no language is stored yet, so calling it at every start is harmless to the
  // player's own choice.
  chooseLanguageAtFirstStart(s, "fr_MA.UTF-8");
  EXPECT_EQ(storedLanguage(s), "fr");
  chooseLanguageAtFirstStart(s, "ja_JP.UTF-8");
  EXPECT_EQ(storedLanguage(s), "fr") << "a later start keeps what was stored";
  // Written past the usual setters, as a hand-edited or outdated settings file might hold it.
  s.setString("Language", "xx");
  EXPECT_EQ(storedLanguage(s), "en") << "a code the game does not speak reads as English";
}

TEST(Language, AFlagGivesItsCountrysLanguageAndUnits) {
  struct Case {
    const char* flag;
    // The language in use when the flag is picked. It matters for countries with more than one
    // fitting language: Morocco turns "en" into "ar" but leaves "fr" alone. An unknown flag such
    // as "atlantis" keeps the language as it was.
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
    CountryDefaults d = countryDefaults(c.flag, c.before);
    EXPECT_EQ(d.language, c.language) << c.flag << " from " << c.before;
    EXPECT_EQ(d.mph, c.mph) << c.flag;
  }
}

TEST(Language, SteppingVisitsEveryLanguageAndComesBack) {
  MemorySettings s;
  std::string seen;
  // Starts from empty settings, which read as "en", and records each language before stepping on.
  // As many steps as there are languages must therefore end on the first again.
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    seen += storedLanguage(s) + " ";
    stepLanguage(s);
  }
  // Pins the order as well as the set, so a language added to or moved within kLanguages has to be
  // changed here too.
  EXPECT_EQ(seen, "en pt_BR hi id ja ar fr ur ru tr af ");
  EXPECT_EQ(storedLanguage(s), "en");
}

TEST(Language, CataloguesAreReadAsCompiled) {
  // The folder is state shared by the whole process, so a test that points it elsewhere sets it
  // back to this one at its end.
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
  EXPECT_EQ(translate("hi", "Play"), "खेलें");
  EXPECT_EQ(translate("ar", "Yes"), "نعم");
  EXPECT_EQ(translate("fr", "Settings"), "Réglages");
  // A message the catalogue lacks comes back unchanged, so a missing translation shows English
  // text and not an empty label.
  EXPECT_EQ(translate("hi", "words in no catalogue"), "words in no catalogue");
  EXPECT_EQ(translate("en", "Play"), "Play");
  // Translation comes first and filling in second: the catalogue is searched for the text with its
  // {} still in place, and the translation decides where the number stands.
  EXPECT_EQ(fillIn(translate("ru", "Finish lesson {} to open this one"), "3"), "Пройдите урок 3, чтобы открыть этот");
}

TEST(Language, ABrokenCatalogueLeavesTheMessagesAsTheyAre) {
  std::string folder = testing::TempDir() + "kovel-broken-locale";
  std::string dir = folder + "/hi/LC_MESSAGES";
  // The path is put in single quotes for the shell, so a temporary folder with a space in its name
  // still works.
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  // A header that promises more strings than the file holds, with offsets past its end.
  std::ofstream(dir + "/kovel.mo", std::ios::binary) << std::string("\xde\x12\x04\x95\0\0\0\0\xff\xff\0\0\x1c\0\0\0\xff\xff\xff\x7f", 20)
                                                     << std::string(8, '\xff');
  // Changing the folder must also let go of catalogues already read. If an earlier test in this
  // process had loaded the shipped "hi", its translation of "Play" would otherwise still be found
  // here.
  setCatalogueFolder(folder);
  EXPECT_EQ(translate("hi", "Play"), "Play");
  EXPECT_EQ(translate("ja", "Play"), "Play") << "no file at all";
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
}

// The rules the catalogues' headers give, and what is not a rule.
TEST(Language, PluralRulesPickEachLanguagesForm) {
  // The n%100 tests take out the teens: 21 gives form 0, but 111 ends in 11, fails both conditions
  // and gives form 2.
  const char* russian = "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
  // The last two digits decide from 3 upwards: 103 counts as 3 and gives form 3, while 102 leaves
  // 2, which fits neither range, and gives form 5.
  const char* arabic = "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);";
  struct Case {
    const char* header;
    std::vector<std::pair<unsigned long, unsigned long>> formOf;  // n, form
  } cases[] = {
      {russian, {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {4, 1}, {22, 1}, {12, 2}, {14, 2}, {5, 2}, {0, 2}, {111, 2}, {101, 0}}},
      {arabic, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {103, 3}, {11, 4}, {99, 4}, {100, 5}, {101, 5}, {102, 5}, {111, 4}}},
      {"Plural-Forms: nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},
      {"nplurals=2; plural=n != 1;", {{0, 1}, {1, 0}, {2, 1}}},
      {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
      // Precedence: * before +, + before <, < before ==, && before ||, right-nested ?:.
      {"nplurals=4; plural=1 + 2 * 1 < 4 == 1 || 0 && 0 ? n % 2 ? 3 : 2 : 1;", {{1, 3}, {2, 2}}},
      {"nplurals=3; plural=!(n - 1) ? 0 : n / 0 + n % 0 + 2 - 1;", {{1, 0}, {5, 1}}},  // a division by zero gives 0
      {"nplurals=2; plural=n >= 2 && n <= 2;", {{1, 0}, {2, 1}, {3, 0}}},
      {"plural=(n > 1); nplurals=2;", {{1, 0}, {2, 1}, {0, 0}}},  // the two in the other order
      {"nplurals=2; plural=n * 7;", {{1, 0}, {0, 0}}},  // a form past nplurals is the first
      // Not rules: English's (one for 1, the other else) stands in.
      {"nplurals=2; plural=(n != 1;", {{1, 0}, {2, 1}}},
      {"nplurals=2; plural=system(n);", {{1, 0}, {0, 1}}},
      {"nplurals=2; plural=n n;", {{1, 0}, {3, 1}}},
      {"nplurals=0; plural=0;", {{1, 0}, {3, 1}}},
      {"plural=n;", {{1, 0}, {3, 1}}},
      {"", {{1, 0}, {2, 1}}},
  };
  for (const Case& c : cases) {
    // Takes a whole header line or just a part of one, with nplurals and plural in either order.
    PluralRule rule(c.header);
    // In the precedence row with n = 1, 1 + 2 * 1 is 3, 3 < 4 is 1 and 1 == 1 holds, so n % 2
    // picks form 3; with n = 2 it picks form 2. For n * 7 with n = 1, the result 7 is not below
    // nplurals = 2, so form 0 is used.
    for (auto [n, form] : c.formOf) EXPECT_EQ(rule(n), form) << c.header << " for " << n;
  }
  // 500 brackets around a rule that is otherwise correct, so the depth alone can be the reason for
  // refusing it. A parser that recurses without a limit could run out of stack on such text.
  std::string deep = "nplurals=2; plural=" + std::string(500, '(') + "n" + std::string(500, ')') + ";";
  EXPECT_FALSE(PluralRule(deep).valid()) << "nesting without end is refused, not followed";
  EXPECT_TRUE(PluralRule(russian).valid());
  EXPECT_EQ(PluralRule(arabic).count(), 6u);
}

// A catalogue compiled by msgfmt from `po` into <folder>/<language>/LC_MESSAGES/kovel.mo.
void compile(const std::string& folder, const std::string& language, const std::string& po) {
  std::string dir = folder + "/" + language + "/LC_MESSAGES";
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  // The stream is a temporary, closed at the end of this statement, so msgfmt below reads a
  // complete file.
  std::ofstream(dir + "/kovel.po") << po;
  // Needs msgfmt on the path. A failed ASSERT leaves only this function: the calling test carries
  // on, and its later checks fail as well for want of the catalogue.
  ASSERT_EQ(std::system(("msgfmt -o '" + dir + "/kovel.mo' '" + dir + "/kovel.po'").c_str()), 0);
}

TEST(Language, SmallCataloguesGivePluralFormsAndContexts) {
  const std::string folder = testing::TempDir() + "kovel-plural-locale";
  // The entry with the empty msgid is the catalogue's header. It ends inside its msgstr, so a
  // quoted Plural-Forms line appended right after it still belongs to the header, while a new
  // msgid closes it.
  const std::string header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  // The first three forms have no {}, as a language may say "one" or "two" without showing the
  // number.
  compile(folder, "ar", header +
                            "\"Plural-Forms: nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);\\n\"\n"
                            "msgid \"{} car\"\nmsgid_plural \"{} cars\"\n"
                            "msgstr[0] \"zero\"\nmsgstr[1] \"one\"\nmsgstr[2] \"two\"\nmsgstr[3] \"few {}\"\nmsgstr[4] \"many {}\"\nmsgstr[5] \"other {}\"\n");
  // "Open" appears three times, once bare and twice under a msgctxt. The context is part of the
  // key, so the three translations live side by side.
  compile(folder, "ru", header +
                            "\"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n"
                            "msgid \"{} car\"\nmsgid_plural \"{} cars\"\nmsgstr[0] \"{} машина\"\nmsgstr[1] \"{} машины\"\nmsgstr[2] \"{} машин\"\n"
                            "msgid \"Open\"\nmsgstr \"Открыть\"\n"
                            "msgctxt \"shop\"\nmsgid \"Open\"\nmsgstr \"Открыто\"\n"
                            "msgctxt \"door\"\nmsgid \"Open\"\nmsgstr \"Открыта\"\n");
  // A catalogue without a plural rule: English's.
  compile(folder, "fr", header + "msgid \"{} car\"\nmsgid_plural \"{} cars\"\nmsgstr[0] \"{} voiture\"\nmsgstr[1] \"{} voitures\"\n");
  setCatalogueFolder(folder);
  struct Case {
    const char* language;
    unsigned long n;
    const char* shown;
  } cases[] = {
      {"ar", 0, "zero"},        {"ar", 1, "one"},          {"ar", 2, "two"},          {"ar", 7, "few {}"},
      {"ar", 11, "many {}"},    {"ar", 100, "other {}"},   {"ar", 103, "few {}"},     {"ru", 1, "{} машина"},
      {"ru", 3, "{} машины"},   {"ru", 5, "{} машин"},     {"ru", 11, "{} машин"},    {"ru", 21, "{} машина"},
      {"fr", 1, "{} voiture"},  {"fr", 2, "{} voitures"},  {"en", 1, "{} car"},       {"en", 0, "{} cars"},
      {"ja", 1, "{} car"},      {"ja", 2, "{} cars"},  // no catalogue: English's forms
  };
  // ngettext only chooses the form and leaves {} in the text for fillIn. English uses its singular
  // for 1 alone, so 0 gives "{} cars".
  for (const Case& c : cases) EXPECT_EQ(ngettext(c.language, "{} car", "{} cars", c.n), c.shown) << c.language << " " << c.n;
  EXPECT_EQ(translate("ru", "{} car"), "{} машина") << "a plural entry read alone gives its first form";
  EXPECT_EQ(translate("ru", "Open"), "Открыть");
  EXPECT_EQ(pgettext("ru", "shop", "Open"), "Открыто");
  EXPECT_EQ(pgettext("ru", "door", "Open"), "Открыта");
  // The fallback is the English message and not the translation without context, although
  // "Открыть" is there to be found.
  EXPECT_EQ(pgettext("ru", "window", "Open"), "Open") << "a context the catalogue lacks is not translated";
  EXPECT_EQ(pgettext("ru", "", "Open"), "Открыть") << "no context is the plain message";
  EXPECT_EQ(pgettext("en", "shop", "Open"), "Open");
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
}

// The game's own catalogues: the report's count in each language's form, and the two settings
// rows Russian once labelled alike with their own words.
TEST(Language, TheShippedCataloguesCountAndTellRowsApart) {
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
  struct Case {
    const char* language;
    unsigned long n;
    const char* shown;
  } cases[] = {
      {"ru", 1, "1 ошибка."},  {"ru", 3, "3 ошибки."}, {"ru", 5, "5 ошибок."}, {"ru", 21, "21 ошибка."},
      {"ar", 1, "خطأ واحد."}, {"ar", 2, "خطآن."},     {"ar", 5, "5 أخطاء."},  {"ar", 12, "12 خطأً."},
      {"fr", 1, "1 faute."},   {"fr", 2, "2 fautes."}, {"en", 1, "1 fault."},  {"en", 4, "4 faults."},
  };
  // The count is used twice, once to choose the form and once as the text put in. Arabic's forms
  // for 1 and 2 show no digits, so fillIn must leave a text without {} as it is.
  for (const Case& c : cases)
    EXPECT_EQ(fillIn(ngettext(c.language, "{} fault.", "{} faults.", c.n), std::to_string(c.n)), c.shown) << c.language;
  // The contexts must match the catalogue's msgctxt letter for letter. With a misspelt one
  // pgettext would return the English message, which the first two checks below catch.
  const std::string side = pgettext("ru", "side of the road", "Drive on the"), traffic = pgettext("ru", "amount of traffic", "Traffic");
  EXPECT_NE(side, "Drive on the");
  EXPECT_NE(traffic, "Traffic");
  EXPECT_NE(side, traffic);
}

// Read right to left, a rect keeps its distance from the other edge of its parent, so that
// mirroring each level mirrors the screen; pictures that point a way are flipped, others not.
TEST(Language, RightToLeftMirrorsEachRectInItsParent) {
  struct Case {
    const char* what;
    // Only x changes: it becomes 2 * parent.x + parent.w - x - w. In the third row that is 200 +
    // 200 - 110 - 20 = 270. A rect reaching 10 out on the left, as in the last row, reaches 10 out
    // on the right afterwards.
    Rect r, parent, mirrored;
  } cases[] = {
      {"the left corner goes to the right one", {0, 5, 40, 40}, {0, 0, 1280, 720}, {1240, 5, 40, 40}},
      {"a centred rect stays", {600, 0, 80, 20}, {0, 0, 1280, 720}, {600, 0, 80, 20}},
      {"in a parent of its own", {110, 0, 20, 10}, {100, 0, 200, 50}, {270, 0, 20, 10}},
      {"reaching out of its parent", {90, 0, 20, 10}, {100, 0, 200, 50}, {290, 0, 20, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(mirroredIn(c.r, c.parent), c.mirrored) << c.what;
  // Twice is where it was; two levels are the mirror in the whole canvas.
  Rect parent{100, 0, 300, 50}, child{120, 0, 40, 10}, canvas{0, 0, 1280, 720};
  EXPECT_EQ(mirroredIn(mirroredIn(child, parent), parent), child);
  // The parent moves from x = 100 to 1280 - 100 - 300 = 880.
  Rect movedParent = mirroredIn(parent, canvas);
  // Rects are in canvas coordinates, so the child first travels with its parent, from 120 to 900.
  // Mirroring it there gives 1120, the same as mirroring it once in the canvas: 1280 - 120 - 40.
  // Without this shift the child would be mirrored about a parent it no longer lies in.
  Rect childThere{child.x + movedParent.x - parent.x, child.y, child.w, child.h};
  EXPECT_EQ(mirroredIn(childThere, movedParent), mirroredIn(child, canvas));
  for (const char* picture : {"icon_back.png", "icon_next.png", "icon_exit.png"}) EXPECT_TRUE(directionBearing(picture)) << picture;
  for (const char* picture : {"icon_play.png", "icon_restart.png", "icon_settings.png", "flag_usa.png", "logo.png", ""})
    EXPECT_FALSE(directionBearing(picture)) << picture;
}

}  // namespace
}  // namespace kovel
