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
  ~SqliteSettings() override;
  // Opens or creates the store at `path`. A file that is corrupt, truncated or unreadable is
  // moved aside (never deleted) and a fresh store begins on defaults; `problem` then holds the
  // one line that says so. Null only when not even a fresh store can be made (also in `problem`).
  static std::unique_ptr<SqliteSettings> open(const std::string& path, std::string& problem);
  const std::string& path() const { return path_; }

 protected:
  std::string persist(const std::string& key, const SettingValue* value) override;

 private:
  SqliteSettings() = default;
  bool openFile(const std::string& path, std::string& why);
  void close();
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

// The store for a command-line path: ":memory:" keeps nothing, anything else is a file.
// Problems are reported through `problem` as for SqliteSettings::open.
std::unique_ptr<Settings> openSettingsStore(const std::string& path, std::string& problem);

}  // namespace kovel
