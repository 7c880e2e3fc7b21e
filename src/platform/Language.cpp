#include "platform/Language.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/Settings.h"

namespace kovel {

namespace {
constexpr const char* kLanguageKey = "Language";

// Keys looked up by a string_view without building a string: texts are translated as they are
// drawn, every frame.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// A compiled gettext catalogue (.mo): the original and translated strings, as two tables of
// (length, offset) pairs. Read here rather than through the C library's gettext, which
// translates only into locales the system has generated, and only the process's one locale.
class Catalogue {
 public:
  explicit Catalogue(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 28) return;
    auto word = [&](std::size_t at, bool swap) -> std::uint32_t {
      if (at + 4 > data.size()) return 0;
      std::uint32_t v;
      std::memcpy(&v, data.data() + at, 4);
      return swap ? __builtin_bswap32(v) : v;
    };
    bool swap = word(0, false) != 0x950412deu;
    if (swap && word(0, true) != 0x950412deu) return;
    std::uint32_t n = word(8, swap), originals = word(12, swap), translations = word(16, swap);
    auto text = [&](std::uint32_t table, std::uint32_t i, std::string& out) {
      std::uint32_t len = word(table + 8 * i, swap), off = word(table + 8 * i + 4, swap);
      if (std::size_t(off) + len > data.size()) return false;
      out.assign(data, off, len);
      return true;
    };
    for (std::uint32_t i = 0; i < n && originals + 8ull * i < data.size(); ++i) {
      std::string id, str;
      if (!text(originals, i, id) || !text(translations, i, str) || id.empty() || str.empty()) continue;
      // Plural entries hold their forms after NULs: the first form serves.
      id = id.substr(0, id.find('\0'));
      str = str.substr(0, str.find('\0'));
      map_.emplace(std::move(id), std::move(str));
    }
  }
  const std::string* find(std::string_view id) const {
    auto it = map_.find(id);
    return it == map_.end() ? nullptr : &it->second;
  }

 private:
  TextMap<std::string> map_;
};

// The catalogues read so far, like the C library's bound text domain: one folder for the process.
struct Catalogues {
  std::mutex mutex;
  std::string folder;
  TextMap<Catalogue> loaded;
};
Catalogues& catalogues() {
  static Catalogues c;
  return c;
}
}  // namespace

const Language& languageOf(std::string_view code) {
  for (const Language& l : kLanguages)
    if (code == l.code) return l;
  return kLanguages[0];
}

std::string languageOfLocale(std::string_view locale) {
  std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  std::string_view lang = name.substr(0, name.find('_'));
  if (lang == "pt") return "pt_BR";  // the game's one Portuguese
  for (const Language& l : kLanguages)
    if (lang == l.code || name == l.code) return l.code;
  return "en";
}

std::string systemLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "C";
}

namespace {
std::atomic<unsigned> missingWritings{0};
unsigned bitOf(Writing w) { return 1u << static_cast<unsigned>(w); }
}  // namespace

void setWritingMissing(Writing writing, bool missing) {
  if (missing) missingWritings |= bitOf(writing);
  else missingWritings &= ~bitOf(writing);
}

bool writingMissing(Writing writing) { return (missingWritings & bitOf(writing)) != 0; }

std::string storedLanguage(const Settings& settings) {
  const Language& l = languageOf(settings.getString(kLanguageKey, "en"));
  return writingMissing(l.writing) ? "en" : l.code;
}

void chooseLanguageAtFirstStart(Settings& settings, std::string_view locale) {
  if (!settings.has(kLanguageKey)) settings.setString(kLanguageKey, languageOfLocale(locale));
}

void stepLanguage(Settings& settings) {
  std::string now = storedLanguage(settings);
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    if (now != kLanguages[i].code) continue;
    for (std::size_t step = 1; step < kLanguages.size(); ++step) {
      const Language& next = kLanguages[(i + step) % kLanguages.size()];
      if (!writingMissing(next.writing)) return settings.setString(kLanguageKey, next.code);
    }
  }
}

CountryDefaults countryDefaults(std::string_view flag, std::string_view currentLanguage) {
  struct Country {
    const char* flag;
    const char* language;
  };
  // The stored flag names, spelt as the game has always stored them.
  static constexpr Country kCountries[] = {
      {"brazil", "pt_BR"}, {"india", "hi"},  {"indonasia", "id"},   {"japan", "ja"},  {"morocco", "ar"},
      {"pakistan", "ur"},  {"rusia", "ru"},  {"southafrica", "af"}, {"turkey", "tr"}, {"USA", "en"},
  };
  CountryDefaults d{std::string(currentLanguage), flag == "USA"};
  for (const Country& c : kCountries)
    if (flag == c.flag) d.language = c.language;
  if (flag == "morocco" && currentLanguage == "fr") d.language = "fr";
  return d;
}

void applyCountryDefaults(Settings& settings, std::string_view flag) {
  CountryDefaults d = countryDefaults(flag, storedLanguage(settings));
  settings.setString(kLanguageKey, d.language);
  settings.setInt("SpeedUnits", d.mph ? 1 : 0);
}

void setCatalogueFolder(std::string folder) {
  Catalogues& c = catalogues();
  std::lock_guard lock(c.mutex);
  if (c.folder == folder) return;
  c.folder = std::move(folder);
  c.loaded.clear();
}

std::string_view translated(std::string_view language, std::string_view msgid) {
  if (msgid.empty() || language == "en") return msgid;
  Catalogues& c = catalogues();
  std::lock_guard lock(c.mutex);
  auto it = c.loaded.find(language);
  if (it == c.loaded.end())
    it = c.loaded.emplace(std::string(language), Catalogue(c.folder + "/" + std::string(language) + "/LC_MESSAGES/kovel.mo")).first;
  // A read catalogue is never changed, and its node stays put as others are added.
  const std::string* found = it->second.find(msgid);
  return found ? std::string_view(*found) : msgid;
}

std::string translate(std::string_view language, std::string_view msgid) { return std::string(translated(language, msgid)); }

std::string fillIn(std::string pattern, std::string_view value) {
  if (auto at = pattern.find("{}"); at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}

std::string tr(const Settings& settings, std::string_view msgid) { return translate(storedLanguage(settings), msgid); }

}  // namespace kovel
