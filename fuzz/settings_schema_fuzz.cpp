// Fuzzes opening the settings store on well-formed databases of odd shape: the input chooses the
// table's name, its columns (names, types, constraints), the rows (NULLs, wrong kinds, huge and
// empty values) and the user_version, and this builds that database with SQLite before the store
// opens it. Raw bytes almost never make such a file. The store must not crash, must never lose
// the file, and a write it did not report as failed must be there when the file is opened again.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "store/SqliteSettings.h"

namespace {

// Reads choices from the input; past its end every choice is 0.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  unsigned byte() { return p_ < end_ ? *p_++ : 0; }
  unsigned pick(unsigned n) { return byte() % n; }
  long long integer() {
    unsigned long long v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | byte();
    return static_cast<long long>(v);
  }
  std::string text() {
    std::size_t n = byte() % 24;
    std::string s;
    while (n-- && p_ < end_) s += static_cast<char>(*p_++);
    return s;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

const char* const kColumns[] = {"key", "kind", "value", "extra", "KEY", "Value"};
const char* const kTypes[] = {"", " TEXT", " INTEGER", " REAL", " BLOB", " ANY"};
const char* const kConstraints[] = {"", " NOT NULL", " PRIMARY KEY", " UNIQUE", " DEFAULT 0", " NOT NULL DEFAULT ''",
                                    " CHECK (length(value) < 4)", " COLLATE NOCASE"};
const char* const kKeys[] = {"levels0", "levels1", "name", "pic", "scheme", "music", "", "levels1 "};
const char* const kKinds[] = {"i", "f", "s", "", "x", "ii", "I"};

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += '\'';
    if (c != '\0') out += c;
  }
  return out + "'";
}

// One value as an SQL literal.
std::string value(Choices& in) {
  switch (in.pick(8)) {
    case 0: return "NULL";
    case 1: return std::to_string(in.integer());
    case 2: return std::to_string(static_cast<double>(in.integer()) / 1e6);
    case 3: return quoted(in.text());
    case 4: return "x'00ff'";
    case 5: return quoted(kKeys[in.pick(8)]);
    case 6: return quoted(kKinds[in.pick(7)]);
    default: return "zeroblob(" + std::to_string(in.pick(64)) + ")";
  }
}

void build(const std::string& file, Choices& in) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  std::string sql;
  if (in.pick(4) == 0) sql += "PRAGMA journal_mode=WAL;";
  const char* table = in.pick(8) == 0 ? "Settings2" : "settings";
  unsigned columns = 1 + in.pick(5);
  std::string names;
  sql += std::string("CREATE TABLE ") + table + " (";
  for (unsigned i = 0; i < columns; ++i) {
    // One choice after another (the operands of + are read in no fixed order).
    const char* name = i < 3 && in.pick(6) != 0 ? kColumns[i] : kColumns[in.pick(6)];
    const char* type = kTypes[in.pick(6)];
    const char* constraint = kConstraints[in.pick(8)];
    sql += std::string(i ? ", " : "") + name + type + constraint;
    names += std::string(i ? ", " : "") + name;
  }
  sql += in.pick(6) == 0 ? ") WITHOUT ROWID;" : ");";
  // Statements that fail (a WITHOUT ROWID table without a key, two columns of one name) leave
  // a database of another shape, which is as good an input.
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  for (unsigned rows = in.pick(8); rows--;) {
    std::string row = std::string("INSERT INTO ") + table + " (" + names + ") VALUES (";
    for (unsigned i = 0; i < columns; ++i) row += (i ? ", " : "") + value(in);
    sqlite3_exec(db, (row + ");").c_str(), nullptr, nullptr, nullptr);
  }
  if (unsigned v = in.pick(4))
    sqlite3_exec(db, ("PRAGMA user_version=" + std::to_string(v == 3 ? in.integer() & 0x7fffffff : v)).c_str(),
                 nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = fs::temp_directory_path() / ("kovel-schema-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "settings.db").string();
  Choices in(data, size);
  build(file, in);

  std::string problem;
  bool written = false;
  if (auto store = kovel::SqliteSettings::open(file, problem)) {
    (void)store->getInt("levels0");
    (void)store->getFloat("music", 1);
    (void)store->getString("name", "Player Name");
    store->setInt("levels1", 7);
    if (store->getInt("levels1") != 7) __builtin_trap();  // a read sees the write at once
    // Landed, and not refused by the file. A store that said at opening it keeps nothing
    // (read-only, newer) writes nothing.
    written = store->flush() && store->writable();
    store->poll();
  }
  std::size_t files = 0;
  for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  if (files == 0) __builtin_trap();  // the player's file must never vanish
  if (written) {
    // A write the store did not report as failed is on disk.
    auto again = kovel::SqliteSettings::open(file, problem);
    if (!again || again->getInt("levels1") != 7) __builtin_trap();
  }
  return 0;
}
