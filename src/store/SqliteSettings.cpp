#include "store/SqliteSettings.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace kovel {

namespace {
// Values keep their type: 'i' integer, 'f' float, 's' string.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('i','f','s')),"
    " value NOT NULL)";
}  // namespace

SqliteSettings::~SqliteSettings() { close(); }

void SqliteSettings::close() {
  if (upsert_) sqlite3_finalize(upsert_);
  if (erase_) sqlite3_finalize(erase_);
  if (db_) sqlite3_close(db_);
  upsert_ = erase_ = nullptr;
  db_ = nullptr;
}

bool SqliteSettings::openFile(const std::string& path, std::string& why) {
  close();
  auto fail = [&](const char* what) {
    why = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    close();
    return false;
  };
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return fail("cannot open");
  sqlite3_busy_timeout(db_, 2000);
  // A file that is not a database, or a damaged one, fails here or in the integrity check.
  if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot read");
  if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot read");
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail("cannot read");
  bool ok = sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!ok) return fail("damaged");
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot set up");

  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &all, nullptr) != SQLITE_OK)
    return fail("cannot read");
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    char kind = reinterpret_cast<const char*>(sqlite3_column_text(all, 1))[0];
    if (kind == 'i')
      preload(key, static_cast<long long>(sqlite3_column_int64(all, 2)));
    else if (kind == 'f')
      preload(key, sqlite3_column_double(all, 2));
    else
      preload(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(all, 2))));
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) return fail("cannot read");

  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK)
    return fail("cannot prepare");
  path_ = path;
  return true;
}

std::unique_ptr<SqliteSettings> SqliteSettings::open(const std::string& path, std::string& problem) {
  namespace fs = std::filesystem;
  problem.clear();
  std::unique_ptr<SqliteSettings> s(new SqliteSettings());
  std::error_code ec;
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  std::string why;
  if (s->openFile(path, why)) return s;

  // Move the unreadable file (and its journal files) aside, never delete it, and start afresh.
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
  std::string aside = path + ".unreadable-" + std::to_string(stamp);
  fs::rename(path, aside, ec);
  if (ec) {
    problem = "stored settings " + path + " " + why + ", and could not be moved aside (" + ec.message() +
              "); playing on defaults that will not be kept";
    return nullptr;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignore;
    if (fs::exists(path + suffix, ignore)) fs::rename(path + suffix, aside + suffix, ignore);
  }
  s = std::unique_ptr<SqliteSettings>(new SqliteSettings());
  std::string why2;
  if (!s->openFile(path, why2)) {
    problem = "stored settings " + path + " " + why + "; moved aside to " + aside + ", but a new store " + why2 +
              "; playing on defaults that will not be kept";
    return nullptr;
  }
  problem = "stored settings " + path + " " + why + "; moved aside to " + aside + " and starting on defaults";
  return s;
}

std::string SqliteSettings::persist(const std::string& key, const SettingValue* value) {
  // Each statement is its own transaction: once it returns, the value survives a crash.
  sqlite3_stmt* st = value ? upsert_ : erase_;
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (value) {
    if (auto* i = std::get_if<long long>(value)) {
      sqlite3_bind_text(st, 2, "i", 1, SQLITE_STATIC);
      sqlite3_bind_int64(st, 3, *i);
    } else if (auto* d = std::get_if<double>(value)) {
      sqlite3_bind_text(st, 2, "f", 1, SQLITE_STATIC);
      sqlite3_bind_double(st, 3, *d);
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_text(st, 2, "s", 1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
  }
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return "stored settings: cannot write \"" + key + "\": " + sqlite3_errmsg(db_);
  return {};
}

std::unique_ptr<Settings> openSettingsStore(const std::string& path, std::string& problem) {
  problem.clear();
  if (path == ":memory:") return std::make_unique<MemorySettings>();
  auto s = SqliteSettings::open(path, problem);
  if (!s) return std::make_unique<MemorySettings>();
  return s;
}

}  // namespace kovel
