#include "store/SqliteSettings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace kovel {

namespace fs = std::filesystem;

// What opening a file came to. Unreadable from the writable attempt means: try reading only.
struct SqliteSettings::Outcome {
  enum Kind { Ok, Damaged, ReadOnly, Unreadable } kind = Ok;
  std::string why;
  std::string skipped;  // the rows left out, for the one line
};

namespace {

// Values keep their type: 'i' integer, 'f' float, 's' string.
constexpr const char* kSchema =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('i','f','s')),"
    " value NOT NULL)";

// Only these say the bytes are wrong; every other error (I/O, permissions, a full disk, a lock)
// leaves the file as it is.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// The file's own logic is never run: its triggers and views are switched off on the connection,
// functions in its schema are not trusted, and it cannot make the connection write its schema.
int harden(sqlite3* db) {
  int rc = SQLITE_OK;
  for (int option : {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW})
    if (rc == SQLITE_OK) rc = sqlite3_db_config(db, option, 0, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return rc;
}

// A key from the file as it can stand in a log line.
std::string shown(const unsigned char* text, int bytes) {
  std::string out = "\"";
  for (int i = 0; i < bytes && i < 40; ++i)
    out += text[i] < 0x20 || text[i] == 0x7f ? '?' : static_cast<char>(text[i]);
  return out + (bytes > 40 ? "...\"" : "\"");
}

std::string uriOf(const std::string& path) {
  std::string out = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

int run(sqlite3_stmt* st) {
  sqlite3_reset(st);
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc;
}

struct Row {
  std::string key;
  SettingValue value;
};

// What one connection reads from the file.
struct Contents {
  int rc = SQLITE_OK;  // the first error, when reading stopped short
  std::string damage;  // why the file is damaged or no settings store
  int version = 0;
  bool empty = false;  // nothing in it yet: a new store
  bool newer = false;  // a later game's format: read what we know, write nothing
  std::vector<Row> rows;
  int skipped = 0;
  std::string skippedWhat;
};

// Runs `sql` and hands each result row to `row`; returns the final SQLite code.
template <class F>
int eachRow(sqlite3* db, const char* sql, F row) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* st, int i) {
  auto* t = sqlite3_column_text(st, i);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, i))) : "";
}

// Why a row cannot be used, or empty. Fills `out` when it can.
std::string readRow(sqlite3_stmt* st, Row& out) {
  if (sqlite3_column_type(st, 0) == SQLITE_NULL) return "a row with no key";
  out.key = columnText(st, 0);
  std::string key = shown(reinterpret_cast<const unsigned char*>(out.key.data()), static_cast<int>(out.key.size()));
  std::string kind = sqlite3_column_type(st, 1) == SQLITE_TEXT ? columnText(st, 1) : "";
  int type = sqlite3_column_type(st, 2);
  if (kind != "i" && kind != "f" && kind != "s")
    return key + ": " + (sqlite3_column_type(st, 1) == SQLITE_NULL ? "kind is NULL" : "unknown kind");
  if (type == SQLITE_NULL) return key + ": value is NULL";
  if (type == SQLITE_BLOB) return key + ": value is not " + (kind == "s" ? "text" : "a number");
  // A table whose value column has a type of its own (a hand-made one) converts what is written
  // to it, as SQLite's column affinity does: a number written to a TEXT column comes back as its
  // digits, a numeral written to a numeric column as a number. Such a value is read back as the
  // kind says, when it converts without loss.
  if (kind == "i") {
    if (type == SQLITE_INTEGER) {
      out.value = static_cast<long long>(sqlite3_column_int64(st, 2));
    } else if (type == SQLITE_FLOAT) {
      double v = sqlite3_column_double(st, 2);
      if (!(std::fabs(v) < 9.0e15) || v != std::floor(v)) return key + ": value is not an integer";
      out.value = static_cast<long long>(v);
    } else {
      const std::string text = columnText(st, 2);
      char* end = nullptr;
      errno = 0;
      long long v = std::strtoll(text.c_str(), &end, 10);
      if (text.empty() || errno != 0 || *end != '\0') return key + ": value is not an integer";
      out.value = v;
    }
  } else if (kind == "f") {
    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
      out.value = sqlite3_column_double(st, 2);
    } else {
      const std::string text = columnText(st, 2);
      char* end = nullptr;
      double v = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !std::isfinite(v)) return key + ": value is not a number";
      out.value = v;
    }
  } else {
    out.value = columnText(st, 2);
  }
  return {};
}

Contents readContents(sqlite3* db) {
  Contents c;
  auto stop = [&](int rc) {
    c.rc = rc;
    if (isDamage(rc)) c.damage = std::string("is damaged (") + sqlite3_errmsg(db) + ")";
    return c;
  };
  // The first fault the check finds in the pages. What it says of a row's values (a NULL in a
  // NOT NULL column, a value of another type than its column's, a CHECK the row fails) is no
  // damage to the file: the rows are judged as they are read back, and one the store cannot use
  // is skipped. SQLite 3.40 also says such things wrongly of some tables WITHOUT ROWID whose rows
  // this store wrote itself.
  auto aboutValues = [](const std::string& line) {
    for (const char* type : {"NULL", "TEXT", "NUMERIC", "INTEGER", "REAL", "BLOB"})
      if (line.rfind(std::string(type) + " value in ", 0) == 0) return true;
    return (line.rfind("non-", 0) == 0 && line.find(" value in ") != std::string::npos) ||
           line.rfind("CHECK constraint failed in ", 0) == 0;
  };
  std::string check;
  if (int rc = eachRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
        std::string line = columnText(st, 0);
        if (check.empty() && !aboutValues(line)) check = line;
      }))
    return stop(rc);
  if (check.empty()) check = "ok";
  if (check != "ok") {
    c.damage = "is damaged (" + check + ")";
    return c;
  }
  if (int rc = eachRow(db, "PRAGMA user_version", [&](sqlite3_stmt* st) { c.version = sqlite3_column_int(st, 0); }))
    return stop(rc);
  c.newer = c.version > SqliteSettings::kFormat;

  // The schema's objects: the settings table is a plain table of the file's own (no view, no
  // virtual table run by a module); triggers and views elsewhere are switched off, never run.
  std::string type;
  int objects = 0;
  if (int rc = eachRow(db, "SELECT name, type, sql FROM sqlite_master", [&](sqlite3_stmt* st) {
        ++objects;
        if (columnText(st, 0) != "settings") return;
        type = columnText(st, 1);
        std::string sql = columnText(st, 2);
        for (char& ch : sql) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (type == "table" && sql.rfind("CREATE VIRTUAL", 0) == 0) type = "virtual table";
      }))
    return stop(rc);
  if (objects == 0) {
    c.empty = true;
    return c;
  }
  int known = 0;
  if (type == "table") {
    int rc = eachRow(db, "SELECT name, \"notnull\", dflt_value IS NULL, pk FROM pragma_table_info('settings')",
                     [&](sqlite3_stmt* st) {
                       std::string name = columnText(st, 0);
                       if (name == "key" || name == "kind" || name == "value") ++known;
                       // A column a write of ours could not fill: a later game's table.
                       else if (sqlite3_column_int(st, 1) && sqlite3_column_int(st, 2) && !sqlite3_column_int(st, 3))
                         c.newer = true;
                     });
    if (rc) return stop(rc);
  }
  if (known != 3) {
    if (!c.newer) c.damage = type.empty() ? "holds no settings table" : "has a settings table of another shape";
    return c;
  }
  if (int rc = eachRow(db, "SELECT key, kind, value FROM settings", [&](sqlite3_stmt* st) {
        Row row;
        std::string why = readRow(st, row);
        if (why.empty()) {
          c.rows.push_back(std::move(row));
        } else if (++c.skipped <= 3) {
          c.skippedWhat += (c.skipped > 1 ? "; " : "") + why;
        }
      }))
    return stop(rc);
  return c;
}

std::string skippedLine(const Contents& c) {
  if (c.skipped == 0) return {};
  return "skipped " + std::to_string(c.skipped) + (c.skipped == 1 ? " row" : " rows") + " it cannot read (" +
         c.skippedWhat + (c.skipped > 3 ? "; ..." : "") + ")";
}

// Renames `path` to a name no other file has: the time, then a counter for the same second.
bool moveAside(const std::string& path, std::string& aside, std::error_code& ec) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
  for (int n = 1; n < 100000; ++n) {
    aside = path + ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(n);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) {
      ec = std::error_code(errno, std::generic_category());
      return false;
    }
#endif
    // No atomic no-replace rename here: check, then rename.
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    fs::rename(path, aside, ec);
    return !ec;
  }
  ec = std::make_error_code(std::errc::file_exists);
  return false;
}

}  // namespace

std::string settingsFileRefusal(const std::string& path) {
  // The journal files SQLite opens beside the file count too: a pipe there blocks as the file does.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat st {};
    if (::stat((path + suffix).c_str(), &st) != 0) continue;  // none, or an error the open reports
    if (S_ISREG(st.st_mode)) continue;
    if (*suffix) return "has beside it " + path + suffix + ", which is not a regular file";
    return S_ISDIR(st.st_mode) ? "is a folder, not a settings file"
                               : "is not a regular file (a pipe, a device or a socket)";
  }
  // Only a file that shows it is an SQLite database (or holds nothing) may be moved aside.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  char head[16] = {};
  ssize_t got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::read(fd, head, sizeof head) : -2;
  ::close(fd);
  if (got == -2) return "is not a regular file (a pipe, a device or a socket)";
  if (got == 0 || got < 0) return {};  // empty, or unreadable: the open says which
  if (got < static_cast<ssize_t>(sizeof head) || std::memcmp(head, "SQLite format 3", 16) != 0)
    return "is not a settings file (no SQLite database)";
  return {};
}

SqliteSettings::~SqliteSettings() {
  stopWriter();
  poll();
  close();
}

void SqliteSettings::close() {
  stopWriter();
  for (sqlite3_stmt** st : {&begin_, &erase_, &insert_, &commit_, &rollback_}) {
    if (*st) sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

SqliteSettings::Outcome SqliteSettings::openWritable(const std::string& path) {
  close();
  auto fail = [&](int rc) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    close();
    return isDamage(rc) ? Outcome{Outcome::Damaged, "is damaged (" + message + ")", {}}
                        : Outcome{Outcome::Unreadable, message, {}};
  };
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK || (rc = harden(db_)) != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db_, 2000);
  Contents c = readContents(db_);
  if (!c.damage.empty()) {
    close();
    return {Outcome::Damaged, c.damage, {}};
  }
  if (c.rc != SQLITE_OK) return fail(c.rc);
  if (c.newer || sqlite3_db_readonly(db_, "main") == 1) {
    close();
    for (auto& row : c.rows) preload(row.key, std::move(row.value));
    return {Outcome::ReadOnly, c.newer ? "was written by a newer version of the game" : "is read-only",
            skippedLine(c)};
  }
  // Only a file known to be ours is switched to WAL: a bad one goes aside as it was found.
  if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  std::string setup = c.empty ? std::string("BEGIN; ") + kSchema + "; PRAGMA user_version=" +
                                    std::to_string(kFormat) + "; COMMIT"
                              : "PRAGMA user_version=" + std::to_string(kFormat);
  if (c.empty || c.version < kFormat) {
    if ((rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  }
  // Delete and insert rather than an upsert: it works on a table without a unique key too.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&erase_, "DELETE FROM settings WHERE key = ?1"},
      {&insert_, "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (auto& [st, sql] : statements)
    if ((rc = sqlite3_prepare_v2(db_, sql, -1, st, nullptr)) != SQLITE_OK) return fail(rc);
  for (auto& row : c.rows) preload(row.key, std::move(row.value));
  // From here the writer thread alone uses the connection. Each attempt waits briefly on
  // another process's lock, then the batch is retried, so closing is never held long.
  sqlite3_busy_timeout(db_, 100);
  startWriter();
  return {Outcome::Ok, {}, skippedLine(c)};
}

SqliteSettings::Outcome SqliteSettings::openReadOnly(const std::string& path) {
  close();
  std::error_code ec;
  bool walHolds = fs::file_size(path + "-wal", ec) > 0 && !ec;
  // A reader as usual; then one that keeps the WAL index in memory (a full disk cannot grow the
  // shared index file); then, with no WAL to miss, the file read as it lies (a read-only folder).
  struct Way {
    std::string uri;
    int flags;
    bool exclusive;
  };
  std::vector<Way> ways = {{uriOf(path) + "?mode=ro", SQLITE_OPEN_READONLY, false},
                           {uriOf(path), SQLITE_OPEN_READWRITE, true}};
  if (!walHolds) ways.push_back({uriOf(path) + "?immutable=1", SQLITE_OPEN_READONLY, false});
  std::string last;
  for (auto& way : ways) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(way.uri.c_str(), &db, way.flags | SQLITE_OPEN_URI, nullptr);
    Contents c;
    if (rc == SQLITE_OK) rc = harden(db);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      if (way.exclusive) rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) c = readContents(db);
      else c.rc = rc;
    } else {
      c.rc = rc;
    }
    last = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    if (!c.damage.empty()) return {Outcome::Damaged, c.damage, {}};
    if (c.rc != SQLITE_OK) continue;
    for (auto& row : c.rows) preload(row.key, std::move(row.value));
    return {Outcome::ReadOnly, c.newer ? "was written by a newer version of the game" : "", skippedLine(c)};
  }
  return {Outcome::Unreadable, last, {}};
}

std::unique_ptr<SqliteSettings> SqliteSettings::open(const std::string& path, std::string& problem) {
  problem.clear();
  std::unique_ptr<SqliteSettings> s(new SqliteSettings());
  s->path_ = path;
  std::error_code ec;
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string said = "stored settings " + path + " ";

  if (std::string why = settingsFileRefusal(path); !why.empty()) {
    problem = said + why + "; left as it is, playing on defaults, progress will not be saved";
    return s;
  }
  Outcome o;
  auto status = fs::status(path, ec);
  const bool existed = fs::exists(status);
  if (fs::is_regular_file(status) && fs::file_size(path, ec) == 0 && !ec) {
    o = {Outcome::Damaged, "is empty", {}};
  } else {
    o = s->openWritable(path);
    if (o.kind == Outcome::Unreadable) {
      Outcome r = s->openReadOnly(path);
      if (r.kind == Outcome::ReadOnly && r.why.empty()) r.why = "cannot be written (" + o.why + ")";
      if (r.kind == Outcome::Unreadable) r.why = o.why;
      o = r;
    }
  }
  // A file this open created and could not fill is not left for the next start to find empty.
  if (!existed && o.kind != Outcome::Ok && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0) {
    for (const char* suffix : {"", "-wal", "-shm"})
      if (fs::file_size(path + suffix, ec) == 0 && !ec) fs::remove(path + suffix, ec);
  }
  std::string skipped = o.skipped.empty() ? "" : "; " + o.skipped;
  switch (o.kind) {
    case Outcome::Ok:
      if (!o.skipped.empty()) problem = said + o.skipped + "; the rest is used";
      return s;
    case Outcome::ReadOnly:
      problem = said + o.why + skipped + "; playing on its values, progress will not be saved";
      return s;
    case Outcome::Unreadable:
      problem = said + "cannot be read (" + o.why + "); left as it is, playing on defaults, progress will not be saved";
      return s;
    case Outcome::Damaged:
      break;
  }

  // Move the damaged file (and its journal files) aside, never delete it, and start afresh.
  std::string aside;
  if (!moveAside(path, aside, ec)) {
    problem = said + o.why + ", and could not be moved aside (" + ec.message() +
              "); playing on defaults, progress will not be saved";
    return s;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignore;
    if (fs::exists(path + suffix, ignore)) fs::rename(path + suffix, aside + suffix, ignore);
  }
  Outcome fresh = s->openWritable(path);
  if (fresh.kind != Outcome::Ok) {
    s->close();
    problem = said + o.why + "; moved aside to " + aside + ", but a new store cannot be made (" + fresh.why +
              "); playing on defaults, progress will not be saved";
    return s;
  }
  problem = said + o.why + "; moved aside to " + aside + " and starting on defaults";
  return s;
}

namespace {
// Errors that pass: another process's lock, a full disk, an I/O fault. The writes wait and are
// tried again. Any other error is the file refusing that value for good.
bool passes(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_FULL: case SQLITE_IOERR: case SQLITE_NOMEM:
    case SQLITE_READONLY: case SQLITE_CANTOPEN: case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}
}  // namespace

Settings::Persisted SqliteSettings::persist(const std::string& key, const SettingValue* value) {
  if (!db_) return {false, {}};  // said once at open: nothing is kept
  {
    std::lock_guard lock(mutex_);
    pending_[key] = value ? std::optional<SettingValue>(*value) : std::nullopt;
    ++queued_;
  }
  wake_.notify_one();
  // Told to the observer by poll() once it has landed.
  return {false, {}};
}

void SqliteSettings::startWriter() {
  stopping_ = false;
  writer_ = std::thread([this] { writerLoop(); });
}

void SqliteSettings::stopWriter() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    stopBy_ = std::chrono::steady_clock::now() + kCloseBound;
  }
  wake_.notify_all();
  writer_.join();
  std::lock_guard lock(mutex_);
  if (!pending_.empty()) {
    news_.push_back("stored settings: " + std::to_string(pending_.size()) +
                    (pending_.size() == 1 ? " value" : " values") + " could not be saved before closing");
    pending_.clear();
  }
}

void SqliteSettings::writerLoop() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock lock(mutex_);
  auto retryIn = std::chrono::milliseconds(50);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) return;  // closing, and all is written
    Batch batch = std::move(pending_);
    pending_.clear();
    const unsigned long long upTo = queued_;
    lock.unlock();
    std::vector<std::string> refused;
    std::string why;
    int rc = writeBatch(batch, refused, why);
    lock.lock();
    for (auto& line : refused) news_.push_back(std::move(line));
    if (!refused.empty()) refusedSinceFlush_ = true;
    if (rc == SQLITE_OK) {
      landedUpTo_ = upTo;
      for (auto& [key, value] : batch)
        if (value) stored_.emplace_back(key, *value);
      if (waiting_) news_.push_back("stored settings: the waiting progress is saved");
      waiting_ = false;
      retryIn = std::chrono::milliseconds(50);
#ifdef __EMSCRIPTEN__
      // In the page the file is in memory until the page copies it into the browser's storage.
      MAIN_THREAD_ASYNC_EM_ASM({ if (Module.kovelStored) Module.kovelStored(); });
#endif
      landed_.notify_all();
      continue;
    }
    // Back in the queue under what was written since, which is newer.
    for (auto& entry : batch) pending_.insert(std::move(entry));
    if (!waiting_)
      news_.push_back("stored settings: progress is waiting (" + why +
                      "); it holds for this run and is saved as soon as the file can be written");
    waiting_ = true;
    if (stopping_ && Clock::now() >= stopBy_) return;
    auto until = Clock::now() + retryIn;
    if (stopping_ && until > stopBy_) until = stopBy_;
    wake_.wait_until(lock, until, [this] { return stopping_ && Clock::now() >= stopBy_; });
    if (!stopping_) retryIn = std::min(retryIn * 2, std::chrono::milliseconds(1000));
  }
}

int SqliteSettings::writeBatch(Batch& batch, std::vector<std::string>& refused, std::string& why) {
  auto stopped = [&](int rc) {
    why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) run(rollback_);
    return rc;
  };
  for (;;) {
    if (int rc = run(begin_); rc != SQLITE_DONE) return stopped(rc);
    bool dropped = false;
    for (auto it = batch.begin(); it != batch.end() && !dropped; ++it) {
      const std::string& key = it->first;
      sqlite3_bind_text(erase_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      int rc = run(erase_);
      if (rc == SQLITE_DONE && it->second) {
        const SettingValue& value = *it->second;
        sqlite3_stmt* st = insert_;
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (auto* i = std::get_if<long long>(&value)) {
          sqlite3_bind_text(st, 2, "i", 1, SQLITE_STATIC);
          sqlite3_bind_int64(st, 3, *i);
        } else if (auto* d = std::get_if<double>(&value)) {
          sqlite3_bind_text(st, 2, "f", 1, SQLITE_STATIC);
          sqlite3_bind_double(st, 3, *d);
        } else {
          const std::string& text = std::get<std::string>(value);
          sqlite3_bind_text(st, 2, "s", 1, SQLITE_STATIC);
          sqlite3_bind_text(st, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        rc = run(st);
      }
      if (rc == SQLITE_DONE) continue;
      if (passes(rc)) return stopped(rc);
      // This value can never be written here: the rest are written without it.
      refused.push_back("stored settings: \"" + key + "\" was not saved: " + sqlite3_errmsg(db_));
      if (!sqlite3_get_autocommit(db_)) run(rollback_);
      batch.erase(it);
      dropped = true;
    }
    if (dropped) continue;
    // One transaction for the batch: once it commits, each value in it survives a crash.
    if (int rc = run(commit_); rc != SQLITE_DONE) return stopped(rc);
    return SQLITE_OK;
  }
}

bool SqliteSettings::flush(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  if (!writer_.joinable()) return false;  // a store that keeps nothing
  const unsigned long long target = queued_;
  bool landed = landed_.wait_for(lock, bound, [&] { return landedUpTo_ >= target; });
  return landed && !std::exchange(refusedSinceFlush_, false);
}

void SqliteSettings::poll() {
  std::vector<std::pair<std::string, SettingValue>> stored;
  std::vector<std::string> news;
  {
    std::lock_guard lock(mutex_);
    stored.swap(stored_);
    news.swap(news_);
  }
  for (auto& line : news)
    if (!tellError(line)) std::fprintf(stderr, "error: %s\n", line.c_str());  // closing, with no one to tell
  for (auto& [key, value] : stored) tellStored(key, value);
}

std::string perUserDataFolder(const char* xdgDataHome, const char* home, std::string& problem) {
  problem.clear();
  auto usable = [](const char* v) { return v && *v == '/'; };
  fs::path base;
  if (usable(xdgDataHome)) base = xdgDataHome;
  else if (usable(home)) base = fs::path(home) / ".local/share";
  else {
    problem = "no per-user data folder (HOME and XDG_DATA_HOME are unset, empty or relative)";
    return {};
  }
  base = base.lexically_normal();
  if (base == base.root_path()) {
    problem = "no per-user data folder (it would be the file system's root, " + base.string() + ")";
    return {};
  }
  fs::path folder = base / "Kovel" / "DrivingSchool";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    problem = "no per-user data folder (" + folder.string() + ": " + (ec ? ec.message() : "not a folder") + ")";
    return {};
  }
  return folder.string() + "/";
}

std::unique_ptr<Settings> openSettingsStore(const std::string& path, std::string& problem) {
  problem.clear();
  if (path == ":memory:") return std::make_unique<MemorySettings>();
  return SqliteSettings::open(path, problem);
}

}  // namespace kovel
