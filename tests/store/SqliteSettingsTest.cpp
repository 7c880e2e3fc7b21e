// The SQLite settings store: values survive reopening, a damaged file is moved aside (never
// deleted) and play goes on with defaults, and a process killed mid-write loses nothing it had
// already written.
#include "store/SqliteSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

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

TEST_F(StoreFixture, ADamagedFileIsMovedAsideAndPlayStartsOnDefaults) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"not a database", [](const fs::path& f) { std::ofstream(f) << "this is not a settings store\n"; }},
      {"truncated",
       [](const fs::path& f) {
         std::string problem;
         {
           auto s = SqliteSettings::open(f.string(), problem);
           for (int i = 0; i < 200; ++i) s->setInt("k" + std::to_string(i), i);
         }
         fs::resize_file(f, fs::file_size(f) / 3);
       }},
      {"garbage inside",
       [](const fs::path& f) {
         std::string problem;
         {
           auto s = SqliteSettings::open(f.string(), problem);
           for (int i = 0; i < 200; ++i) s->setString("k" + std::to_string(i), std::string(100, 'x'));
         }
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(100);  // past the header, over the table of tables
         io << std::string(3000, '\xAB');
       }},
  };
  for (auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.damage(file);
    auto before = fs::file_size(file);
    std::string problem;
    auto s = SqliteSettings::open(file.string(), problem);
    ASSERT_TRUE(s) << c.what;
    EXPECT_NE(problem.find("moved aside"), std::string::npos) << c.what << ": " << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
    EXPECT_EQ(s->getInt("k5"), 0) << c.what << ": starts on defaults";
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u) << c.what;
    EXPECT_EQ(fs::file_size(aside[0]), before) << c.what << ": the old file is kept whole";
    s->setInt("levels0", 1);  // the fresh store works
    EXPECT_EQ(s->getInt("levels0"), 1);
  }
}

// A child writes key i = i for i in 0..count-1 and reports each write on a pipe once it has
// returned. The parent kills it at a random moment; every reported write must be there.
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

TEST(SettingsStore, MemoryPathKeepsNothingOnDisk) {
  std::string problem;
  auto s = openSettingsStore(":memory:", problem);
  s->setInt("a", 1);
  EXPECT_EQ(s->getInt("a"), 1);
  EXPECT_FALSE(fs::exists(":memory:"));
}

}  // namespace
}  // namespace kovel
