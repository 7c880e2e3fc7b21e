#pragma once
// Stored settings in one SQLite file: WAL, bound parameters. Reads come from the in-memory
// cache filled at open, which holds every write at once (a read sees what was just written).
// Writes go to a writer thread, so a frame never waits on the file: it keeps the latest value
// of each key and writes what is waiting in one transaction, retrying while another process
// holds the file's lock (or the disk is full) until it lands or the store closes.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
  // Waits up to `bound` for every write made so far to be in the file. True when it is, and no
  // write since the last flush was refused by the file. A value written and then flushed
  // survives the process being killed.
  bool flush(std::chrono::milliseconds bound = std::chrono::seconds(5));
  void poll() override;
  // How long closing waits for the writes still waiting (the game's exit is bounded).
  static constexpr std::chrono::milliseconds kCloseBound{400};

 protected:
  Persisted persist(const std::string& key, const SettingValue* value) override;

 private:
  struct Outcome;
  using Batch = std::map<std::string, std::optional<SettingValue>>;  // nullopt: removed
  SqliteSettings() = default;
  Outcome openWritable(const std::string& path);
  Outcome openReadOnly(const std::string& path);
  void close();
  void startWriter();
  void stopWriter();
  void writerLoop();
  // Writes `batch` in one transaction. A key the file refuses for good (a constraint of a
  // hand-made table) is dropped with its line in `refused`; returns SQLITE_OK or the error that
  // stopped the whole transaction (a lock, a full disk), with its message in `why`.
  int writeBatch(Batch& batch, std::vector<std::string>& refused, std::string& why);

  // Shared with the writer thread, under `mutex_`.
  std::mutex mutex_;
  std::condition_variable wake_;    // the writer: something to write, or stop
  std::condition_variable landed_;  // flush(): a batch landed
  Batch pending_;
  unsigned long long queued_ = 0;   // writes made
  unsigned long long landedUpTo_ = 0;  // every write up to this one is in the file
  bool stopping_ = false;
  std::chrono::steady_clock::time_point stopBy_{};
  bool waiting_ = false;            // a batch failed and is retried: said once
  bool refusedSinceFlush_ = false;
  std::vector<std::pair<std::string, SettingValue>> stored_;  // landed, for the observer
  std::vector<std::string> news_;   // lines for the error reporter
  std::thread writer_;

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

// The per-user data folder, made if need be, ending in '/': $XDG_DATA_HOME/Kovel/DrivingSchool/,
// else ~/.local/share/Kovel/DrivingSchool/. An empty or relative value counts as unset, as the
// base-directory rules say; a base that is the file system's root is refused. Empty, with why in
// `problem`, when there is no such folder.
std::string perUserDataFolder(const char* xdgDataHome, const char* home, std::string& problem);

// The store for a command-line path: ":memory:" keeps nothing, anything else is a file.
// Problems are reported through `problem` as for SqliteSettings::open.
std::unique_ptr<Settings> openSettingsStore(const std::string& path, std::string& problem);

}  // namespace kovel
