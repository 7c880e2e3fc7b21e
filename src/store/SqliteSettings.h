#pragma once
// Stored settings in one SQLite file: WAL, one transaction per write, bound parameters.
// Reads come from the in-memory cache filled at open.
#include <memory>
#include <string>

#include "platform/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kovel {

class SqliteSettings : public Settings {
 public:
  // The file format this build reads and writes (the file's user_version); a file with a higher
  // one comes from a newer game and is read, never written over.
  static constexpr int kFormat = 1;

  ~SqliteSettings() override;
  // Opens or creates the store at `path`; never null. What went wrong, if anything, is one line
  // in `problem`:
  // - an SQLite database that is damaged or is not a settings store, or an empty file, is moved
  //   aside under a name no other aside file has, never deleted, and a fresh store begins on
  //   defaults;
  // - anything else in its place (a folder, a pipe, a device, a file that is no SQLite database)
  //   is left as it is, and play is on defaults that are not kept;
  // - a file that reads but cannot be written (read-only, full disk, a newer format) gives its
  //   values for this run and keeps nothing, untouched;
  // - a file that cannot be read for any other reason (I/O, permissions) is left as it is and
  //   play is on defaults that are not kept;
  // - rows the store cannot read (a NULL or unknown kind, key or value) are skipped, the rest used.
  static std::unique_ptr<SqliteSettings> open(const std::string& path, std::string& problem);
  const std::string& path() const { return path_; }
  // False when writes are not kept (read-only, newer or unreadable file).
  bool writable() const { return db_ != nullptr; }

 protected:
  Persisted persist(const std::string& key, const SettingValue* value) override;

 private:
  struct Outcome;
  SqliteSettings() = default;
  Outcome openWritable(const std::string& path);
  Outcome openReadOnly(const std::string& path);
  void close();
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

// Why what is at `path` is neither opened nor moved aside by the store (a folder, a pipe or
// device, a file that is no SQLite database), or empty when the store may open it. Looks without
// blocking: a pipe is never opened.
std::string settingsFileRefusal(const std::string& path);

// The store for a command-line path: ":memory:" keeps nothing, anything else is a file.
// Problems are reported through `problem` as for SqliteSettings::open.
std::unique_ptr<Settings> openSettingsStore(const std::string& path, std::string& problem);

}  // namespace kovel
