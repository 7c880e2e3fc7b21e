// The game ends on time whatever a frame costs: SIGTERM and the --quit-after deadline stop the
// loop, and a frame that does not return is cut off a second later.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "GameFixture.h"
#include "engine/QuitGuard.h"
#include "store/SqliteSettings.h"

namespace kovel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A frame loop stuck for far longer than the test waits.
[[noreturn]] void stuckFrame() {
  for (;;) std::this_thread::sleep_for(1s);
}

TEST(QuitGuardDeathTest, AStuckFrameIsCutOffAfterTheGrace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QuitGuard guard(200ms);
        std::raise(SIGTERM);
        if (!guard.stopRequested()) std::_Exit(3);
        stuckFrame();
      },
      testing::ExitedWithCode(128 + SIGTERM), "still running after the signal");
  EXPECT_EXIT(
      {
        QuitGuard guard(200ms);
        guard.setDeadline(0.1);
        stuckFrame();
      },
      testing::ExitedWithCode(0), "still running after the request to quit");
}

TEST(QuitGuard, ALoopThatReturnsInTimeIsLeftAlone) {
  auto start = Clock::now();
  {
    QuitGuard guard(200ms);
    guard.setDeadline(0.05);
    while (!guard.stopRequested()) std::this_thread::sleep_for(5ms);
  }
  std::this_thread::sleep_for(300ms);  // past the grace: the process is still here
  EXPECT_LT(Clock::now() - start, 2s);
}

TEST(QuitGuard, TheGraceFromTheEnvironmentIsTakenOnlyWithinItsBounds) {
  const struct {
    const char* value;  // null: unset
    long ms;
  } cases[] = {{nullptr, 800}, {"", 800}, {"5000", 5000}, {"100", 100}, {"60000", 60000},
               {"99", 800}, {"60001", 800}, {"5s", 800}, {"-1", 800}, {"abc", 800}};
  for (const auto& c : cases) {
    if (c.value) ::setenv("KOVEL_QUIT_GRACE_MS", c.value, 1);
    else ::unsetenv("KOVEL_QUIT_GRACE_MS");
    EXPECT_EQ(QuitGuard::defaultGrace().count(), c.ms) << (c.value ? c.value : "unset");
  }
  ::unsetenv("KOVEL_QUIT_GRACE_MS");
}

TEST(QuitGuard, AClosedWindowCountsFromTheMomentItsEventArrives) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  QuitGuard guard(800ms);
  KOVEL_OPEN_OR_SKIP(f, R"({"objects":[{"name":"Box","shape":"box"}]})", 160, 90);
  guard.watchWindow();
  EXPECT_TRUE(f.game->frame(1.0 / 60));
  EXPECT_FALSE(guard.stopRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(guard.stopRequested()) << "before any frame polls it: the watchdog's grace runs from here";
  EXPECT_FALSE(f.game->frame(1.0 / 60)) << "the frame that polls it ends the loop";
}

// Runs the real game in the offscreen window; returns its pid.
pid_t startGame(const std::string& args) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    std::string cmd = std::string("exec '") + KOVEL_BINARY + "' --size 320x180 --settings :memory: " + args + " 2>/dev/null";
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Waits up to `limit` for the process; its wait status, or -1 if it is still running.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
  auto end = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < end) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(10ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

TEST(QuitGuard, TheGameInAWindowWithNoCameraEndsOnSigtermAndOnItsDeadline) {
  const std::string dir = testing::TempDir() + "quit-scenes-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/splash.json") << R"({"objects":[{"name":"Box","shape":"box"},
    {"name":"Hud","canvas":{},"children":[{"name":"T","text":{"text":"no camera"}}]}]})";
  const std::string scenes = "--scenes '" + dir + "'";

  // SIGHUP (the terminal or the session closed) is a request to quit as SIGTERM is: the loop
  // ends, the progress is written and the game exits cleanly.
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    const std::string store = dir + "/settings-" + std::to_string(sig) + ".db";
    pid_t game = startGame(scenes + " --settings '" + store + "'");
    std::this_thread::sleep_for(1500ms);  // past start-up, into the frame loop
    ::kill(game, sig);
    // The fault was a game that ignored SIGTERM for minutes. The bounds here leave room for a
    // loaded test machine; the second the watchdog allows is shown on a stuck loop above.
    int status = waitFor(game, 5000ms);
    ASSERT_NE(status, -1) << "still running 5 s after the signal";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "no offscreen window here";
    // Its own exit: 0, or the watchdog's 128 + the signal when a frame does not return.
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 128 + sig))
        << (WIFSIGNALED(status) ? "ended by the signal" : "exit status " + std::to_string(WEXITSTATUS(status)));
    std::string problem;
    EXPECT_TRUE(SqliteSettings::open(store, problem)->has("Language")) << "the progress of the start is kept";
  }

  int status = waitFor(startGame(scenes + " --quit-after 0.5"), 10000ms);
  ASSERT_NE(status, -1) << "--quit-after 0.5 still running after 10 s";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace kovel
