// The SQLite settings store: values survive reopening; a hostile file (damaged, odd, newer,
// read-only, on a full disk) never costs the player's progress; and a process killed mid-write
// loses nothing it had already written.
#include "store/SqliteSettings.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

namespace kovel {
namespace {

namespace fs = std::filesystem;

struct StoreFixture : ::testing::Test {
  fs::path dir;
  fs::path file;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kovel-store-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "settings.db";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(e.path());
    return out;
  }
};

TEST_F(StoreFixture, ValuesKeepTheirTypeAcrossReopeningAndReadersGetTheirDefaults) {
  std::string problem;
  {
    auto s = SqliteSettings::open(file.string(), problem);
    ASSERT_TRUE(s) << problem;
    EXPECT_EQ(problem, "");
    s->setInt("levels3", 1);
    s->setFloat("MenuMusic", 0.25f);
    s->setString("name", "Sam O'Neil; DROP TABLE settings");  // stored as data, never as SQL
    s->setString("empty", "");
    s->setInt("levels3", 1);  // written again with the same value
  }
  auto s = SqliteSettings::open(file.string(), problem);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getInt("levels3"), 1);
  EXPECT_FLOAT_EQ(s->getFloat("MenuMusic"), 0.25f);
  EXPECT_EQ(s->getString("name", "Player Name"), "Sam O'Neil; DROP TABLE settings");
  EXPECT_EQ(s->getString("empty", "Player Name"), "") << "an empty string is a stored value";
  EXPECT_EQ(s->getInt("levels4"), 0);
  EXPECT_EQ(s->getString("missing", "Player Name"), "Player Name");
  EXPECT_EQ(s->getInt("name"), 0) << "a value of another type reads as the default";
}

// Builds a file with raw SQL, as a hand edit, another tool or a later game would.
void withSql(const fs::path& f, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(f.string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string bytesOf(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The player's progress, as the game stores it.
void writeProgress(const fs::path& f, int extraRows = 0) {
  std::string problem;
  auto s = SqliteSettings::open(f.string(), problem);
  s->setInt("levels3", 1);
  s->setString("name", "Sam");
  for (int i = 0; i < extraRows; ++i) s->setString("k" + std::to_string(i), std::string(100, 'x'));
}

// What the child saw of one session on a hostile file.
struct Session {
  bool skipped = false;
  std::string problem;
  int levels3 = -1;
  std::string name;
  std::vector<std::string> errors;
  std::vector<std::string> traced;
};

enum class Limit { none, readOnlyFile, readOnlyFolder, fullDiskAtStart, fullDiskWhileSaving };

// Plays one session in a child process: opens the store under `limit`, reads the progress and
// saves one more level. Read-only rows run as an unprivileged user when the tests run as root,
// so the kernel's permission checks are real; a full disk is a file size limit of 0 bytes.
Session playSession(const fs::path& file, Limit limit) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::alarm(20);  // a session that blocks (on a pipe, a lock) ends as a crash, not a hung test
    auto say = [&](const std::string& key, const std::string& value) {
      std::string line = key + "\t" + value + "\n";
      if (::write(fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(4);
    };
    bool readOnly = limit == Limit::readOnlyFile || limit == Limit::readOnlyFolder;
    if (readOnly && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      say("skip", "cannot leave root");
      ::_exit(0);
    }
    auto fill = [](rlim_t bytes) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit r{};
      ::getrlimit(RLIMIT_FSIZE, &r);
      r.rlim_cur = bytes;
      ::setrlimit(RLIMIT_FSIZE, &r);
    };
    if (limit == Limit::fullDiskAtStart) fill(0);
    // Whatever goes wrong stays in the child: it must never return into the test runner.
    try {
      std::string problem;
      auto s = SqliteSettings::open(file.string(), problem);
      say("problem", problem);
      s->setErrorReporter([&](const std::string& e) { say("error", e); });
      s->setObserver([&](const std::string& key, const SettingValue&) { say("traced", key); });
      say("levels3", std::to_string(s->getInt("levels3", -1)));
      say("name", s->getString("name"));
      if (limit == Limit::fullDiskWhileSaving) fill(0);
      s->setInt("levels4", 1);
      s->flush(std::chrono::milliseconds(300));  // as the game's next frames would wait
      s->poll();
    } catch (...) {
      ::_exit(5);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string all;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    all.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Session out;
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) {
    auto tab = line.find('\t');
    std::string key = line.substr(0, tab), value = line.substr(tab + 1);
    if (key == "skip") out.skipped = true;
    if (key == "problem") out.problem = value;
    if (key == "levels3") out.levels3 = std::stoi(value);
    if (key == "name") out.name = value;
    if (key == "error") out.errors.push_back(value);
    if (key == "traced") out.traced.push_back(value);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session crashed: " << all;
  return out;
}

// Every hostile file ends with the player's progress either kept or safely aside, and said so.
TEST_F(StoreFixture, EveryHostileFileEndsWithTheProgressKeptOrAsideAndSaidSo) {
  // leftAlone: not the store's kind of file, so neither opened nor moved: play is on defaults.
  enum class End { kept, keptUnsaved, aside, leftAlone };
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    Limit limit;
    End end;
    const char* said;  // in the one line at open, or in the error line of the failed save
  };
  const Case cases[] = {
      {"truncated", [](const fs::path& f) { writeProgress(f, 200); fs::resize_file(f, fs::file_size(f) / 3); },
       Limit::none, End::aside, "moved aside"},
      {"zero bytes", [](const fs::path& f) { std::ofstream{f}; }, Limit::none, End::aside, "is empty; moved aside"},
      {"random bytes",
       [](const fs::path& f) {
         std::mt19937 rng(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         std::ofstream(f, std::ios::binary) << bytes;
       },
       Limit::none, End::leftAlone, "is not a settings file (no SQLite database); left as it is"},
      {"pages overwritten",
       [](const fs::path& f) {
         writeProgress(f, 200);
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(100);  // past the header, over the table of tables
         io << std::string(3000, '\xAB');
       },
       Limit::none, End::aside, "moved aside"},
      {"NULL rows",
       [](const fs::path& f) {
         withSql(f,
                 "CREATE TABLE settings (key, kind, value);"
                 "INSERT INTO settings VALUES ('levels3','i',1), ('name','s','Sam'), (NULL,'i',1),"
                 " ('levels5',NULL,1), ('levels6','i',NULL), ('levels7','x',1), ('levels8','i','abc')");
       },
       Limit::none, End::kept, "skipped 5 rows it cannot read (a row with no key; \"levels5\": kind is NULL;"},
      {"wrong schema: a table of another shape",
       [](const fs::path& f) { withSql(f, "CREATE TABLE settings (a, b); INSERT INTO settings VALUES ('levels3', 1)"); },
       Limit::none, End::aside, "has a settings table of another shape; moved aside"},
      {"wrong schema: another program's file", [](const fs::path& f) { withSql(f, "CREATE TABLE scores (x)"); },
       Limit::none, End::aside, "holds no settings table; moved aside"},
      {"newer version", [](const fs::path& f) { writeProgress(f); withSql(f, "PRAGMA user_version = 2"); },
       Limit::none, End::keptUnsaved, "was written by a newer version of the game; playing on its values"},
      {"newer version: a column this game cannot fill",
       [](const fs::path& f) {
         withSql(f,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL,"
                 " profile INTEGER NOT NULL);"
                 "INSERT INTO settings VALUES ('levels3','i',1,0), ('name','s','Sam',0)");
       },
       Limit::none, End::keptUnsaved, "was written by a newer version of the game"},
      {"read-only file", [](const fs::path& f) { writeProgress(f); }, Limit::readOnlyFile, End::keptUnsaved,
       "progress will not be saved"},
      {"read-only folder", [](const fs::path& f) { writeProgress(f); }, Limit::readOnlyFolder, End::keptUnsaved,
       "progress will not be saved"},
      {"full disk at start", [](const fs::path& f) { writeProgress(f); }, Limit::fullDiskAtStart, End::keptUnsaved,
       "cannot be written"},
      {"full disk while saving", [](const fs::path& f) { writeProgress(f); }, Limit::fullDiskWhileSaving,
       End::keptUnsaved, "progress is waiting"},
      {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "inside"); }, Limit::none,
       End::leftAlone, "is a folder, not a settings file; left as it is"},
      {"a pipe in its place", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, Limit::none,
       End::leftAlone, "is not a regular file"},
      {"a pipe as its journal",
       [](const fs::path& f) { writeProgress(f); ASSERT_EQ(::mkfifo((f.string() + "-wal").c_str(), 0600), 0); },
       Limit::none, End::leftAlone, "-wal, which is not a regular file"},
      // The file's own logic is not run: a trigger that drops every write, one that wipes the
      // rest of the progress, a view that stands for the table.
      {"a trigger that drops writes",
       [](const fs::path& f) {
         writeProgress(f);
         withSql(f, "CREATE TRIGGER drop_writes BEFORE INSERT ON settings BEGIN SELECT RAISE(IGNORE); END");
       },
       Limit::none, End::kept, ""},
      {"a trigger that wipes the progress",
       [](const fs::path& f) {
         writeProgress(f);
         withSql(f, "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings WHERE key <> new.key; END");
       },
       Limit::none, End::kept, ""},
      {"a view in the table's place",
       [](const fs::path& f) {
         withSql(f,
                 "CREATE TABLE t (key, kind, value); INSERT INTO t VALUES ('levels3','i',1);"
                 "CREATE VIEW settings AS SELECT * FROM t;"
                 "CREATE TRIGGER put INSTEAD OF INSERT ON settings BEGIN DELETE FROM t; END");
       },
       Limit::none, End::aside, "has a settings table of another shape; moved aside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(file);
    bool wasFolder = fs::is_directory(file);
    bool wasRegular = fs::is_regular_file(file);
    std::string before = wasRegular ? bytesOf(file) : "";
    using fs::perms;
    if (c.limit == Limit::readOnlyFile || c.limit == Limit::readOnlyFolder) {
      if (::geteuid() == 0)
        for (auto& p : {dir, file}) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
      if (c.limit == Limit::readOnlyFile) fs::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
      else fs::permissions(dir, perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec);
    }
    Session s = playSession(file, c.limit);
    std::error_code ignore;
    fs::permissions(dir, perms::owner_all, ignore);
    if (fs::is_regular_file(file)) fs::permissions(file, perms::owner_read | perms::owner_write, ignore);
    if (s.skipped) {
      ADD_FAILURE() << "cannot drop root to make the file read-only";
      continue;
    }
    std::string lines = s.problem;
    for (auto& e : s.errors) lines += "\n" + e;
    EXPECT_NE(lines.find(c.said), std::string::npos) << lines;
    EXPECT_EQ(s.problem.find('\n'), std::string::npos) << "one line at open";
    EXPECT_LE(s.errors.size(), 2u) << "at most: waiting, and not saved at closing: " << lines;

    if (c.end == End::leftAlone) {
      EXPECT_EQ(s.levels3, -1) << "starts on defaults";
      EXPECT_TRUE(s.traced.empty()) << "nothing is kept, and nothing said to be";
      EXPECT_TRUE(asideFiles().empty()) << "what is not the store's is never moved";
      EXPECT_EQ(fs::is_directory(file), wasFolder);
      EXPECT_EQ(fs::is_regular_file(file), wasRegular);
      if (wasRegular) EXPECT_TRUE(bytesOf(file) == before) << "the file is untouched";
      continue;
    }
    std::string problem;
    auto after = SqliteSettings::open(file.string(), problem);  // the next start, with the fault mended
    if (c.end == End::aside) {
      EXPECT_EQ(s.levels3, -1) << "starts on defaults";
      EXPECT_EQ(s.traced, std::vector<std::string>{"levels4"}) << "the fresh store keeps what is played";
      auto aside = asideFiles();
      EXPECT_EQ(aside.size(), 1u);
      if (aside.size() != 1) continue;  // the next row still runs
      EXPECT_EQ(fs::is_directory(aside[0]), wasFolder);
      if (!wasFolder) EXPECT_TRUE(bytesOf(aside[0]) == before) << "the old file is kept whole";
      EXPECT_EQ(problem, "");
      EXPECT_EQ(after->getInt("levels4"), 1);
      continue;
    }
    EXPECT_EQ(s.levels3, 1) << "the progress is read";
    EXPECT_EQ(s.name, "Sam");
    EXPECT_TRUE(asideFiles().empty()) << "a readable file stays where it is";
    EXPECT_EQ(after->getInt("levels3"), 1) << "the progress is still in the file";
    EXPECT_EQ(after->getString("name"), "Sam");
    if (c.end == End::kept) {
      EXPECT_EQ(s.traced, std::vector<std::string>{"levels4"});
      EXPECT_EQ(after->getInt("levels4"), 1) << "the rest of the file is used and written";
    } else {
      EXPECT_TRUE(s.traced.empty()) << "a value that was not stored is not traced";
      EXPECT_EQ(after->getInt("levels4", -1), -1) << "nothing was written over the file";
    }
  }
}

// A first start on a full disk: play goes on, said once, and no empty file is left for the
// next start to take for a damaged one.
// Progress written to a hand-made table must read back as written on the next start: a typed
// value column converts what is written to it, and SQLite's check reports NULLs and values of
// another type that are not there in some tables WITHOUT ROWID.
TEST_F(StoreFixture, WritesToHandMadeTablesReadBackAsWritten) {
  for (const char* table : {"settings (key TEXT PRIMARY KEY, kind TEXT, value TEXT)",
                            "settings (key TEXT PRIMARY KEY, kind TEXT, value INTEGER)",
                            "settings (key TEXT PRIMARY KEY, kind TEXT, value REAL)",
                            "settings (key TEXT PRIMARY KEY, kind TEXT, value NUMERIC)",
                            "settings (key TEXT, kind TEXT NOT NULL, value TEXT PRIMARY KEY) WITHOUT ROWID",
                            // Said to hold a "TEXT value in settings.value" by the check of SQLite 3.40.
                            "settings (value INTEGER NOT NULL DEFAULT '', kind TEXT, key TEXT PRIMARY KEY) WITHOUT ROWID"}) {
    SCOPED_TRACE(table);
    fs::remove_all(dir);
    fs::create_directories(dir);
    withSql(file, std::string("CREATE TABLE ") + table);
    std::string problem;
    {
      auto s = SqliteSettings::open(file.string(), problem);
      ASSERT_TRUE(s->writable()) << problem;
      s->setInt("levels1", 7);
      s->setFloat("MenuMusic", 0.25f);
      s->setString("name", "Sam");
    }
    auto s = SqliteSettings::open(file.string(), problem);
    EXPECT_EQ(s->getInt("levels1"), 7) << problem;
    EXPECT_FLOAT_EQ(s->getFloat("MenuMusic"), 0.25f) << problem;
    EXPECT_EQ(s->getString("name", "Player Name"), "Sam") << problem;
  }
}

TEST_F(StoreFixture, AFirstStartOnAFullDiskLeavesNoEmptyFile) {
  Session s = playSession(file, Limit::fullDiskAtStart);
  EXPECT_NE(s.problem.find("progress will not be saved"), std::string::npos) << s.problem;
  EXPECT_TRUE(s.errors.empty()) << "said once, at the start";
  EXPECT_FALSE(fs::exists(file));
}

// Two games on one file (two windows, or a second start while the first runs): each write of
// either is kept.
TEST_F(StoreFixture, TwoStoresOnOneFileLoseNoWrite) {
  std::string problem;
  auto first = SqliteSettings::open(file.string(), problem);
  auto second = SqliteSettings::open(file.string(), problem);
  ASSERT_TRUE(first->writable() && second->writable()) << problem;
  for (int i = 0; i < 20; ++i) (i % 2 ? first : second)->setInt("levels" + std::to_string(i), i);
  second->setString("name", "Sam");
  ASSERT_TRUE(second->flush());
  first->setString("name", "Alex");  // the later write of one key wins
  first.reset();
  second.reset();
  auto after = SqliteSettings::open(file.string(), problem);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(after->getInt("levels" + std::to_string(i), -1), i);
  EXPECT_EQ(after->getString("name"), "Alex");
}

// Another process holding the file's write lock (a second game saving, a backup tool) never
// stops a frame: writes return at once, read back at once, wait, and land when the lock goes,
// the latest value of each key; one line says progress is waiting, one that it landed.
TEST_F(StoreFixture, AHeldLockNeitherBlocksAWriteNorLosesIt) {
  using Clock = std::chrono::steady_clock;
  for (bool heldAtStart : {false, true}) {
    SCOPED_TRACE(heldAtStart ? "held from the start" : "taken while playing");
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeProgress(file);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    auto hold = [&] { ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); };
    if (heldAtStart) hold();
    std::string problem;
    auto opened = Clock::now();
    auto s = SqliteSettings::open(file.string(), problem);
    EXPECT_LT(Clock::now() - opened, std::chrono::milliseconds(1000)) << "the start waits on the lock";
    ASSERT_TRUE(s->writable()) << problem;
    EXPECT_EQ(s->getInt("levels3"), 1) << "the progress is read under the lock";
    std::vector<std::string> errors, traced;
    s->setErrorReporter([&](const std::string& e) { errors.push_back(e); });
    s->setObserver([&](const std::string& key, const SettingValue& v) { traced.push_back(key + " " + formatSetting(v)); });
    if (!heldAtStart) hold();
    auto slowest = Clock::duration::zero();
    for (const char* name : {"Alex", "Alexa"}) {
      auto t0 = Clock::now();
      s->setInt("levels4", 1);
      s->setString("name", name);
      slowest = std::max(slowest, Clock::now() - t0);
    }
    // A write that waited 2 s on the lock here was the fault; this bound leaves room for a
    // loaded machine.
    EXPECT_LT(slowest, std::chrono::milliseconds(100));
    EXPECT_EQ(s->getInt("levels4"), 1) << "a read sees the waiting write";
    EXPECT_EQ(s->getString("name"), "Alexa");
    EXPECT_FALSE(s->flush(std::chrono::milliseconds(300))) << "nothing lands under the lock";
    s->poll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("progress is waiting"), std::string::npos) << errors[0];
    EXPECT_TRUE(traced.empty()) << "a value not yet stored is not traced";

    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(s->flush());
    s->poll();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("the waiting progress is saved"), std::string::npos) << errors[1];
    EXPECT_EQ(traced, (std::vector<std::string>{"levels4 1", "name Alexa"})) << "the latest value of each key";
    sqlite3_close(holder);
    s.reset();
    auto after = SqliteSettings::open(file.string(), problem);
    EXPECT_EQ(after->getInt("levels4"), 1);
    EXPECT_EQ(after->getString("name"), "Alexa");
  }
}

// Closing the store writes what is waiting, within its bound, and says what it could not.
TEST_F(StoreFixture, ClosingWritesWhatIsWaiting) {
  writeProgress(file);
  std::string problem;
  {
    auto s = SqliteSettings::open(file.string(), problem);
    s->setInt("levels4", 1);
  }
  auto after = SqliteSettings::open(file.string(), problem);
  EXPECT_EQ(after->getInt("levels4"), 1) << "written on closing";

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::vector<std::string> errors;
  after->setErrorReporter([&](const std::string& e) { errors.push_back(e); });
  after->setInt("levels5", 1);
  auto t0 = std::chrono::steady_clock::now();
  after.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, SqliteSettings::kCloseBound + std::chrono::milliseconds(500));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("1 value could not be saved before closing"), std::string::npos) << errors.back();
  sqlite3_close(holder);
}

// Bad files found in the same second each keep their own aside copy.
TEST_F(StoreFixture, AsideNamesNeverCollide) {
  for (int i = 0; i < 3; ++i) {
    std::ofstream(file) << std::string("SQLite format 3\0", 16) << "not a store " << i;  // a damaged database
    std::string problem;
    SqliteSettings::open(file.string(), problem);
    fs::remove(file);
  }
  std::set<std::string> contents;
  for (auto& f : asideFiles()) contents.insert(bytesOf(f));
  const std::string head("SQLite format 3\0", 16);
  EXPECT_EQ(contents, (std::set<std::string>{head + "not a store 0", head + "not a store 1", head + "not a store 2"}));
}

// A child writes key i = i for i in 0..count-1 and reports each write on a pipe once a flush
// after it has returned. The parent kills it at a random moment; every reported write must be
// there.
TEST_F(StoreFixture, AKilledWriterLosesNothingItHadWritten) {
  constexpr int kWrites = 1000;
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> killAt(1, kWrites - 1);
  int verifiedRuns = 0;
  for (int run = 0; run < 6; ++run) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      std::string problem;
      auto s = SqliteSettings::open(file.string(), problem);
      if (!s) ::_exit(3);
      for (int i = 0; i < kWrites; ++i) {
        s->setInt("key" + std::to_string(i), i);
        if (!s->flush()) ::_exit(5);
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    int target = killAt(rng), last = -1, got = 0;
    while (last < target && ::read(fds[0], &got, sizeof got) == sizeof got) last = got;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Drain acknowledgements written before the kill landed.
    while (::read(fds[0], &got, sizeof got) == sizeof got) last = got;
    ::close(fds[0]);
    ASSERT_GE(last, 0) << "the writer never wrote";

    std::string problem;
    auto s = SqliteSettings::open(file.string(), problem);
    ASSERT_TRUE(s);
    EXPECT_EQ(problem, "") << "a killed writer must not leave a damaged store";
    for (int i = 0; i <= last; ++i) ASSERT_EQ(s->getInt("key" + std::to_string(i), -1), i) << "run " << run;
    ++verifiedRuns;
  }
  EXPECT_EQ(verifiedRuns, 6);
}

// The per-user folder follows the base-directory rules: an empty or relative value is unset, and
// the file system's root is never where progress goes.
TEST_F(StoreFixture, TheDataFolderFollowsTheBaseDirectoryRules) {
  const std::string home = (dir / "home").string(), data = (dir / "data").string();
  struct Case {
    const char* what;
    const char* xdg;
    const char* home;
    std::string folder;  // empty: none
  } cases[] = {
      {"XDG_DATA_HOME", data.c_str(), home.c_str(), data + "/Kovel/DrivingSchool/"},
      {"HOME alone", nullptr, home.c_str(), home + "/.local/share/Kovel/DrivingSchool/"},
      {"an empty XDG_DATA_HOME", "", home.c_str(), home + "/.local/share/Kovel/DrivingSchool/"},
      {"a relative XDG_DATA_HOME", "share", home.c_str(), home + "/.local/share/Kovel/DrivingSchool/"},
      {"both empty", "", "", ""},
      {"a relative HOME", nullptr, "home", ""},
      {"the root as XDG_DATA_HOME", "/", home.c_str(), ""},
      {"the root, spelt otherwise", "//.", home.c_str(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    std::string folder = perUserDataFolder(c.xdg, c.home, problem);
    EXPECT_EQ(folder, c.folder) << problem;
    if (c.folder.empty()) {
      EXPECT_NE(problem.find("no per-user data folder"), std::string::npos) << problem;
    } else {
      EXPECT_TRUE(fs::is_directory(folder));
    }
  }
  EXPECT_FALSE(fs::exists("share")) << "nothing made under the current folder";
}

TEST(SettingsStore, MemoryPathKeepsNothingOnDisk) {
  std::string problem;
  auto s = openSettingsStore(":memory:", problem);
  s->setInt("a", 1);
  EXPECT_EQ(s->getInt("a"), 1);
  EXPECT_FALSE(fs::exists(":memory:"));
}

}  // namespace
}  // namespace kovel
