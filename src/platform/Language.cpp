#include "platform/Language.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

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
      if (!text(originals, i, id) || !text(translations, i, str) || str.empty()) continue;
      if (id.empty()) {  // the header: its plural rule
        if (auto at = str.find("Plural-Forms:"); at != std::string::npos)
          rule_ = PluralRule(std::string_view(str).substr(at, str.find('\n', at) - at));
        continue;
      }
      // A plural entry's original is its singular and plural after a NUL, and its translation
      // every form, NUL between them: it is found by its singular. A context comes first in the
      // original, before a \x04.
      id = id.substr(0, id.find('\0'));
      map_.emplace(std::move(id), std::move(str));
    }
  }
  // The translation's form `form` (0 for a message without plural), or an empty view.
  std::string_view find(std::string_view id, unsigned long form = 0) const {
    auto it = map_.find(id);
    if (it == map_.end()) return {};
    std::string_view s = it->second;
    for (; form > 0; --form) {
      auto nul = s.find('\0');
      if (nul == std::string_view::npos) return {};
      s.remove_prefix(nul + 1);
    }
    return s.substr(0, s.find('\0'));
  }
  const PluralRule& rule() const { return rule_; }

 private:
  TextMap<std::string> map_;
  PluralRule rule_;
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

void setCatalogueFolder(std::string folder) {
  Catalogues& c = catalogues();
  std::lock_guard lock(c.mutex);
  if (c.folder == folder) return;
  c.folder = std::move(folder);
  c.loaded.clear();
}

namespace {
// `key`'s form `form` in the language's catalogue, or an empty view; `rule` applied to `n` picks
// the form when `plural` is set.
std::string_view lookUp(std::string_view language, std::string_view key, bool plural = false, unsigned long n = 0) {
  Catalogues& c = catalogues();
  std::lock_guard lock(c.mutex);
  auto it = c.loaded.find(language);
  if (it == c.loaded.end())
    it = c.loaded.emplace(std::string(language), Catalogue(c.folder + "/" + std::string(language) + "/LC_MESSAGES/kovel.mo")).first;
  // A read catalogue is never changed, and its node stays put as others are added.
  const Catalogue& cat = it->second;
  return cat.find(key, plural ? cat.rule()(n) : 0);
}
}  // namespace

std::string_view translated(std::string_view language, std::string_view msgid) {
  if (msgid.empty() || language == "en") return msgid;
  std::string_view found = lookUp(language, msgid);
  return found.empty() ? msgid : found;
}

std::string_view translated(std::string_view language, std::string_view context, std::string_view msgid) {
  if (context.empty()) return translated(language, msgid);
  if (msgid.empty() || language == "en") return msgid;
  // Drawn every frame: the key is built in a buffer kept from call to call.
  thread_local std::string key;
  key.assign(context).append(1, '\x04').append(msgid);
  std::string_view found = lookUp(language, key);
  return found.empty() ? msgid : found;
}

std::string translate(std::string_view language, std::string_view msgid) { return std::string(translated(language, msgid)); }

std::string pgettext(std::string_view language, std::string_view context, std::string_view msgid) {
  return std::string(translated(language, context, msgid));
}

std::string ngettext(std::string_view language, std::string_view singular, std::string_view plural, unsigned long n) {
  if (language != "en" && !singular.empty())
    if (std::string_view found = lookUp(language, singular, true, n); !found.empty()) return std::string(found);
  return std::string(n == 1 ? singular : plural);
}

std::string fillIn(std::string pattern, std::string_view value) {
  if (auto at = pattern.find("{}"); at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}

std::string tr(const Settings& settings, std::string_view msgid) { return translate(storedLanguage(settings), msgid); }

std::string trp(const Settings& settings, std::string_view context, std::string_view msgid) {
  return pgettext(storedLanguage(settings), context, msgid);
}

std::string trn(const Settings& settings, std::string_view singular, std::string_view plural, unsigned long n) {
  return ngettext(storedLanguage(settings), singular, plural, n);
}

// The plural expression, by recursive descent in C's order of precedence, lowest first.
struct PluralParser {
  std::string_view s;
  std::size_t at = 0;
  std::vector<PluralRule::Node>& nodes;
  int depth = 0;
  bool failed = false;

  // Nesting and length beyond these are no catalogue's rule: they bound the evaluation's depth.
  static constexpr int kDeepest = 64;
  static constexpr std::size_t kLargest = 256;
  void space() {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\\')) ++at;
  }
  bool eat(std::string_view token) {
    space();
    if (s.substr(at, token.size()) != token) return false;
    at += token.size();
    return true;
  }
  int add(PluralRule::Node node) {
    if (nodes.size() >= kLargest) return fail();
    nodes.push_back(node);
    return static_cast<int>(nodes.size() - 1);
  }
  int fail() {
    failed = true;
    return -1;
  }
  int conditional() {
    if (++depth > kDeepest) return fail();
    int c = logicalOr();
    if (!failed && eat("?")) {
      int a = conditional();
      if (failed || !eat(":")) return fail();
      int b = conditional();
      c = add({'?', 0, c, a, b});
    }
    --depth;
    return failed ? -1 : c;
  }
  // Left-associative levels: each operator of `ops` (its text, and its node's letter).
  template <class Next>
  int level(std::initializer_list<std::pair<std::string_view, char>> ops, Next next) {
    int a = (this->*next)();
    while (!failed) {
      bool matched = false;
      for (auto [text, op] : ops) {
        space();
        std::string_view here = s.substr(at, 2);
        // "<" must not take the "<" of "<=", nor "!" the one of "!=" (unary ! is not here).
        if (text.size() == 1 && here.size() == 2 && (here[1] == '=' || here[1] == here[0]) && here[0] == text[0]) continue;
        if (!eat(text)) continue;
        int b = (this->*next)();
        a = add({op, 0, a, b});
        matched = true;
        break;
      }
      if (!matched) break;
    }
    return failed ? -1 : a;
  }
  int logicalOr() { return level({{"||", '|'}}, &PluralParser::logicalAnd); }
  int logicalAnd() { return level({{"&&", '&'}}, &PluralParser::equality); }
  int equality() { return level({{"==", '='}, {"!=", '~'}}, &PluralParser::relation); }
  int relation() { return level({{"<=", 'l'}, {">=", 'g'}, {"<", '<'}, {">", '>'}}, &PluralParser::sum); }
  int sum() { return level({{"+", '+'}, {"-", '-'}}, &PluralParser::product); }
  int product() { return level({{"*", '*'}, {"/", '/'}, {"%", '%'}}, &PluralParser::unary); }
  int unary() {
    space();
    if (at + 1 <= s.size() && s.substr(at, 1) == "!" && s.substr(at, 2) != "!=") {
      ++at;
      if (++depth > kDeepest) return fail();
      int a = unary();
      --depth;
      return failed ? -1 : add({'!', 0, a});
    }
    return primary();
  }
  int primary() {
    space();
    if (at >= s.size()) return fail();
    if (s[at] == 'n') {
      ++at;
      return add({'n'});
    }
    if (s[at] >= '0' && s[at] <= '9') {
      unsigned long v = 0;
      while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
        if (v > 100000000ul) return fail();  // no rule counts that high
        v = v * 10 + static_cast<unsigned long>(s[at++] - '0');
      }
      return add({'#', v});
    }
    if (eat("(")) {
      int e = conditional();
      if (failed || !eat(")")) return fail();
      return e;
    }
    return fail();
  }
};

PluralRule::PluralRule(std::string_view header) {
  // "plural=" on its own, not the end of "nplurals=", in whichever order the two come.
  auto nplurals = header.find("nplurals="), plural = header.find("plural=");
  while (plural != std::string_view::npos && plural > 0 && header[plural - 1] == 'n') plural = header.find("plural=", plural + 1);
  if (nplurals == std::string_view::npos || plural == std::string_view::npos) return;
  unsigned long count = 0;
  std::size_t i = nplurals + 9;
  while (i < header.size() && header[i] == ' ') ++i;
  for (; i < header.size() && header[i] >= '0' && header[i] <= '9' && count < 1000; ++i) count = count * 10 + (header[i] - '0');
  if (count == 0 || count > 16) return;
  std::string_view expr = header.substr(plural + 7);
  expr = expr.substr(0, expr.find(';'));
  PluralParser p{expr, 0, nodes_};
  int root = p.conditional();
  p.space();
  if (p.failed || p.at != expr.size()) {
    nodes_.clear();
    return;
  }
  root_ = root;
  count_ = count;
}

unsigned long PluralRule::eval(int i, unsigned long n) const {
  const Node& x = nodes_[static_cast<std::size_t>(i)];
  switch (x.op) {
    case 'n': return n;
    case '#': return x.value;
    case '!': return !eval(x.a, n);
    case '?': return eval(x.a, n) ? eval(x.b, n) : eval(x.c, n);
    case '|': return eval(x.a, n) || eval(x.b, n);
    case '&': return eval(x.a, n) && eval(x.b, n);
    default: break;
  }
  unsigned long a = eval(x.a, n), b = eval(x.b, n);
  switch (x.op) {
    case '=': return a == b;
    case '~': return a != b;
    case '<': return a < b;
    case '>': return a > b;
    case 'l': return a <= b;
    case 'g': return a >= b;
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/': return b == 0 ? 0 : a / b;
    case '%': return b == 0 ? 0 : a % b;
    default: return 0;
  }
}

unsigned long PluralRule::operator()(unsigned long n) const {
  if (!valid()) return n == 1 ? 0 : 1;
  unsigned long form = eval(root_, n);
  return form < count_ ? form : 0;
}

}  // namespace kovel
