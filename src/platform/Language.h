#pragma once
// The languages the game speaks, which one a player gets, and the catalogue of translations.
// Stored setting "Language" (string): a code of kLanguages ("hi", "pt_BR", ...). Absent at the first
// start, it is taken from the system locale (LC_ALL, LC_MESSAGES, LANG) and stored. A flag picked
// in the profile offers its country's language and speed units (frontend/CountrySettings.h).
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kovel {

class Settings;

// The writing system the language is drawn in: it picks the fonts.
enum class Writing { Latin, Devanagari, Arabic, Urdu, Japanese };

struct Language {
  const char* code;    // gettext's name for it, and the folder of its catalogue
  const char* native;  // its name in itself, as the settings show it
  Writing writing;
  bool rightToLeft;
};

inline constexpr std::array<Language, 11> kLanguages{{
    {"en", "English", Writing::Latin, false},
    {"pt_BR", "Português", Writing::Latin, false},
    {"hi", "हिन्दी", Writing::Devanagari, false},
    {"id", "Bahasa Indonesia", Writing::Latin, false},
    {"ja", "日本語", Writing::Japanese, false},
    {"ar", "العربية", Writing::Arabic, true},
    {"fr", "Français", Writing::Latin, false},
    {"ur", "اردو", Writing::Urdu, true},
    {"ru", "Русский", Writing::Latin, false},
    {"tr", "Türkçe", Writing::Latin, false},
    {"af", "Afrikaans", Writing::Latin, false},
}};

// The entry of `code`, else English.
const Language& languageOf(std::string_view code);
// The game's language for a POSIX locale name ("fr_MA.UTF-8", "pt_BR", "C"): English when the
// game does not speak it.
std::string languageOfLocale(std::string_view locale);
// The locale the system gives messages in: LC_ALL, else LC_MESSAGES, else LANG.
std::string systemLocale();

// A writing that no installed font draws (the game looks at start): its languages are spoken in
// English, their stored choice kept for when the font is installed, and the settings' button
// steps past them.
void setWritingMissing(Writing writing, bool missing);
bool writingMissing(Writing writing);

// The stored language, "en" when none is stored or its writing is missing.
std::string storedLanguage(const Settings& settings);
// First start: the system's language is stored when none is.
void chooseLanguageAtFirstStart(Settings& settings, std::string_view locale);
// The next language after the stored one, as the settings' button steps through them.
void stepLanguage(Settings& settings);

// A country of the profile's flags ("india", "USA", as stored in "flagname"): its language and
// whether its roads are signed in mph. Morocco speaks Arabic unless the player reads French.
struct CountryDefaults {
  std::string language;
  bool mph = false;
};
CountryDefaults countryDefaults(std::string_view flag, std::string_view currentLanguage);

// Where the compiled catalogues are: <folder>/<code>/LC_MESSAGES/kovel.mo. Set once at start.
void setCatalogueFolder(std::string folder);
// `msgid` in the language: the catalogue's translation, else `msgid` itself.
std::string translate(std::string_view language, std::string_view msgid);
// The same without a copy, for what is translated as it is drawn: a view of the catalogue's
// text, valid until the catalogue folder changes, or of `msgid` itself.
std::string_view translated(std::string_view language, std::string_view msgid);
// `msgid` as meant in `context` (the same English words in two places that a language tells
// apart): the catalogue's entry "context\x04msgid", else `msgid` itself.
std::string_view translated(std::string_view language, std::string_view context, std::string_view msgid);
std::string pgettext(std::string_view language, std::string_view context, std::string_view msgid);
// The form of a message about `n` things the language's plural rule (the catalogue's Plural-Forms
// header) picks; without a translation, English's: `singular` for 1, else `plural`.
std::string ngettext(std::string_view language, std::string_view singular, std::string_view plural, unsigned long n);
// The stored language's translation: the markers the message extractor looks for.
std::string tr(const Settings& settings, std::string_view msgid);
std::string trp(const Settings& settings, std::string_view context, std::string_view msgid);
std::string trn(const Settings& settings, std::string_view singular, std::string_view plural, unsigned long n);

// A catalogue's plural rule: the C expression of its Plural-Forms header ("nplurals=3;
// plural=(n%10==1 && n%100!=11 ? 0 : ...);") read into a tree and evaluated for a count, without
// running anything of the catalogue's. Integers, n, ! * / % + - < > <= >= == != && || ?: and
// parentheses, with C's precedence and unsigned arithmetic; a division by zero gives 0.
class PluralRule {
 public:
  // English's rule when `header` has none or it does not parse.
  PluralRule() = default;
  explicit PluralRule(std::string_view header);
  bool valid() const { return !nodes_.empty(); }
  unsigned long count() const { return count_; }  // nplurals
  // The form for `n`, below count().
  unsigned long operator()(unsigned long n) const;

 private:
  struct Node {
    char op;  // 'n', '#' (a number), '!', '?', or the operator's first character ('=' is ==, '&' &&, 'l' <=, 'g' >=)
    unsigned long value = 0;
    int a = -1, b = -1, c = -1;
  };
  unsigned long eval(int node, unsigned long n) const;
  std::vector<Node> nodes_;
  int root_ = -1;
  unsigned long count_ = 2;
  friend struct PluralParser;
};
// `pattern` with its "{}" replaced by `value`: a number in a translated sentence.
std::string fillIn(std::string pattern, std::string_view value);
// Marks a message for the extractor where it is only named (a table), not translated.
#define N_(text) text

}  // namespace kovel
