// `kovel --headless` end to end: a small scene from the tests' data played by a script gives the
// stored trace, and bad input stops with a clear line and its exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/TestWorld.h"

namespace {

struct Result {
  int status = -1;
  std::string out;
};

// Runs the game binary with `args` through the shell, capturing standard output and error.
Result runBinary(const std::string& args, const std::string& input = "", const std::string& wrapper = "") {
  std::string cmd = wrapper + "'" + KOVEL_BINARY + "' " + args + " 2>&1";
  std::string inputFile;
  if (!input.empty()) {
    // One file per test: ctest runs the tests of this file side by side.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    inputFile = testing::TempDir() + "runner-input-" + test->test_suite_name() + "-" + test->name() + ".txt";
    std::ofstream(inputFile) << input;
    cmd += " < '" + inputFile + "'";
  }
  Result r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

Result runKovel(const std::string& args, const std::string& input = "") { return runBinary("--headless " + args, input); }

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::string kData = std::string(KOVEL_TEST_DATA) + "/runner";

TEST(HeadlessRunner, PlaysASceneWithTheStoredTrace) {
  Result r = runKovel("--scenes '" + kData + "' --scene crossing --settings :memory: --script '" + kData +
                      "/crossing.txt' --trace -");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, readFile(kData + "/crossing.trace"));
}

// Keys and pad buttons work the focus through the binding table, each action traced; a finger
// presses a button where it is drawn.
TEST(HeadlessRunner, KeysPadButtonsAndFingersReachTheButtonsAsAPlayersDo) {
  Result r = runKovel("--scenes '" + kData + "' --scene crossing --settings :memory: --script - --trace -",
                      "frames 1\nkey Return tap\npad a down\npad a up\nkey Escape tap\ntouch 340 360 down\ntouch 340 360 up\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> events;
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);)
    if (l.find(" press ") != std::string::npos || l.find(" action ") != std::string::npos) events.push_back(kovel::test::traceEvent(l));
  EXPECT_EQ(events, (std::vector<std::string>{"press UI/Restart", "action ui.accept", "press UI/Restart", "action ui.accept",
                                             "action ui.back", "press UI/Restart"}));
}

// The house panels and their full-screen card run headless as in the window: a panel coming on
// screen or going, and the card over a failure seen for five seconds after three minutes of play,
// closed with Escape, are traced.
TEST(HeadlessRunner, TracesTheHousePanelsAndTheirCardComingAndGoing) {
  struct Case {
    const char* what;
    const char* args;
    const char* script;
    std::vector<std::string> lines;  // the tip and ad lines, in order, with their game time
  } cases[] = {
      {"the main menu's panels, then Play's panel over them", "--scene 'Kovel mainmenu 1'",
       "run 1\npress Canvas/Main/Buttons/Play\nrun 1\n",
       {"0.017 ad show-top-right", "0.017 ad show-top-left",
        "0.017 tip top-left show Yield: let the traffic on the main road pass first.",
        "0.017 tip top-right show Stop completely at a stop sign, then look both ways.", "1.017 tip top-left hide",
        "1.017 tip top-right hide"}},
      {"a failure after three minutes of play: the card, then Escape", "--scene 'Kovel gamePlay 1' --level 10",
       "run 1\ncall Controller gameplay1.EngineStart\nrun 181\ncall Controller gameplay1.levelFailed\nrun 6\n"
       "key Escape tap\nrun 1\n",
       {"0.017 ad hide-top-left", "182.020 ad show-bottom-left", "182.020 ad show-top-left", "182.020 ad interstitial",
        "187.020 tip card show Slow down before a bend, not in it.", "188.020 tip card hide"}},
  };
  for (const Case& c : cases) {
    Result r = runKovel("--scenes '" + std::string(KOVEL_ASSETS_DIR) + "/scenes' " + c.args + " --settings :memory: --script - --trace -",
                        c.script);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.out;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) {
      std::istringstream words(l);
      std::string real, game, frame, event;
      words >> real >> game >> frame >> event;
      if (event == "tip" || event == "ad") lines.push_back(game + " " + kovel::test::traceEvent(l));
    }
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST(HeadlessRunner, BadInputStopsWithAClearLine) {
  struct Case {
    const char* what;
    std::string args;
    std::string script;
    int status;
    const char* says;
  } cases[] = {
      {"unknown command", "--scene crossing", "run 1\njump 3\n", 2, "line 2: unknown command \"jump\""},
      {"missing object", "--scene crossing", "press Nowhere\n", 2, "line 1: no object at \"Nowhere\""},
      {"bad number", "--scene crossing", "run soon\n", 2, "line 1: run takes seconds, not \"soon\""},
      // A press is a click at the button's drawn centre: it must land on the button.
      {"hidden button", "--scene crossing", "press UI/Hidden\n", 2, "line 1: a click cannot reach UI/Hidden is not on screen"},
      {"off the screen", "--scene crossing", "press UI/Away\n", 2, "line 1: a click cannot reach UI/Away is outside the screen"},
      {"covered", "--scene crossing", "press UI/Under\n", 2, "line 1: a click cannot reach UI/Under is covered by UI/Over"},
      // The scene as a person types it: its file's name does too; a wrong one lists what there is.
      {"its file's name", "--scene crossing.json", "run 1\n", 0, ""},
      {"no such scene", "--scene nowhere", "run 1\n", 1, "no scene \"nowhere\" in "},
      {"the scenes listed", "--scene Kovel", "run 1\n", 1, "its scenes are crossing (\"crossing\")"},
      {"bad option", "--stepp 1", "", 2, "unknown option --stepp"},
      {"no such level to time", "--timedemo 99", "", 2, "--timedemo takes a level, 0 to 20"},
      {"no such physics", "--physics ode", "", 2, "--physics takes none or bullet, not \"ode\""},
      // With no physics there is no car to drive.
      {"drive without physics", "--scene crossing", "drive 1 0 0\n", 2, "line 1: drive needs the car's physics"},
      {"autopilot without physics", "--scene crossing", "autopilot on\n", 2,
       "line 1: autopilot needs the car's physics"},
      {"autopilot misspelt", "--scene crossing --physics bullet", "autopilot yes\n", 2, "line 1: usage: autopilot on|off"},
      {"indicate misspelt", "--scene crossing", "indicate up\n", 2, "line 1: usage: indicate left|right"},
      {"indicate with no car", "--scene crossing", "indicate left\n", 2, "line 1: indicate: no player's car in the scene"},
      {"drive out of range", "--scene crossing --physics bullet", "drive 1 -1 0\n", 2,
       "line 1: drive takes throttle -1..1, brake 0..1 and steer -1..1, not \"1 -1 0\""},
      // The devices' lines name inputs as the binding table does.
      {"a key neither down, up nor tapped", "--scene crossing", "key Up press\n", 2, "line 1: usage: key NAME down|up|tap"},
      {"a key with no name", "--scene crossing", "key : tap\n", 2, "line 1: no key \":\""},
      {"a pad button held", "--scene crossing", "pad a hold\n", 2, "line 1: usage: pad BUTTON down|up|tap"},
      {"an axis past its end", "--scene crossing", "axis leftx 1.5\n", 2, "line 1: axis takes a value -1..1, not \"1.5\""},
      {"a touch with no place", "--scene crossing", "touch 10 down\n", 2, "line 1: usage: touch X Y down|move|up"},
  };
  for (const Case& c : cases) {
    Result r = runKovel("--scenes '" + kData + "' --settings :memory: --script - " + c.args, c.script);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << ": " << r.out;
  }
}

// What --settings and --trace name may be a folder, a pipe, a device or another program's file:
// each is refused, or its failure said, in one line and a non-zero exit, promptly, and nothing
// that is not the store's is renamed.
TEST(CommandLine, HostilePathsStopWithOneLineAndTouchNothing) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / ("kovel-paths-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Documents");
  std::ofstream(dir / "notes.txt") << "my notes\n";
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::string d = dir.string() + "/";
  const std::string play = "--headless --scenes '" + kData + "' --scene crossing --script '" + kData + "/crossing.txt' ";
  struct Case {
    const char* what;
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"a folder as the store", play + "--settings '" + d + "Documents'", 2, "is a folder, not a settings file"},
      {"another program's file", play + "--settings '" + d + "notes.txt'", 2, "is not a settings file"},
      {"a pipe as the store", play + "--settings '" + d + "pipe'", 2, "is not a regular file"},
      {"the game, a pipe as the store", "--settings '" + d + "pipe' --quit-after 1", 2, "is not a regular file"},
      {"a trace to a pipe no one reads", play + "--settings :memory: --trace '" + d + "pipe'", 2,
       "a pipe that no one reads"},
      {"a trace to a full device", play + "--settings :memory: --trace /dev/full", 1, "cannot be written"},
      {"the game, a trace to a full device", "--settings :memory: --size 320x180 --quit-after 2 --trace /dev/full", 1,
       "cannot be written"},
  };
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  for (const Case& c : cases) {
    Result r = runBinary(c.args, "", "timeout -s KILL 30 ");
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << ": " << r.out;
  }
  std::vector<std::string> left;
  for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Documents", "notes.txt", "pipe"})) << "nothing renamed, nothing made";
  EXPECT_EQ(readFile(d + "notes.txt"), "my notes\n");
  fs::remove_all(dir);
}

// The game with HOME and XDG_DATA_HOME empty keeps nothing rather than make a folder in the
// file system's root; with HOME set, its progress is under HOME.
TEST(CommandLine, TheGameKeepsItsProgressOnlyInAPerUserFolder) {
  namespace fs = std::filesystem;
  const fs::path home = fs::path(testing::TempDir()) / ("kovel-home-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  // Mesa's software GL driver leaks on every context it makes (see the window tests).
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const bool rootHadIt = fs::exists("/Kovel");
  Result r = runBinary("--size 320x180 --quit-after 1", "",
                       "cd '" + home.string() + "' && HOME= XDG_DATA_HOME= timeout -s KILL 30 ");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("no per-user data folder"), std::string::npos) << r.out;
  if (!rootHadIt) EXPECT_FALSE(fs::exists("/Kovel")) << "a folder made in the root";
  EXPECT_TRUE(fs::is_empty(home)) << "nothing made under the current folder";

  r = runBinary("--size 320x180 --quit-after 1", "",
                "HOME='" + home.string() + "' XDG_DATA_HOME=relative timeout -s KILL 30 ");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::is_regular_file(home / ".local/share/Kovel/DrivingSchool/settings.db")) << r.out;

  // A folder in the store's place is left alone: the game plays on a store that keeps nothing.
  const fs::path store = home / ".local/share/Kovel/DrivingSchool/settings.db";
  fs::remove(store);
  fs::create_directories(store / "inside");
  r = runBinary("--size 320x180 --quit-after 1", "", "HOME='" + home.string() + "' XDG_DATA_HOME= timeout -s KILL 30 ");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("is a folder, not a settings file; left as it is"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_directory(store / "inside")) << "the folder is where it was";
  for (auto& e : fs::directory_iterator(store.parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".unreadable-"), std::string::npos) << e.path();
  fs::remove_all(home);
}

// The car on the window's physics: held drive lines take it over the first lesson's road, and
// the trace shows what its real contacts did. Drifting left it meets the wrong-side warning;
// holding its lane it does not.
TEST(HeadlessRunner, DriveLinesDriveTheCarOnTheRealPhysics) {
  const std::string start = "run 6\npress Panels/EngineLayer/Instruction1/Ok\n";
  const std::string warned = " remove Levels/Level0/WrongSide0\n";
  struct Case {
    const char* steer;
    bool warned;
  } cases[] = {{"-0.05", true}, {"0.02", false}};
  for (const Case& c : cases) {
    Result r = runKovel("--scene kovel-gameplay-1 --level 0 --physics bullet --settings :memory: --script - --trace -",
                        start + "drive 0.5 0 " + c.steer + "\nrun 8\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find(warned) != std::string::npos, c.warned) << "steer " << c.steer << ":\n" << r.out;
  }
}

// `indicate` works the stalk as Q and E do: the lamps tick as they come on and go out, twice a
// flash, until the same side again puts them off.
TEST(HeadlessRunner, IndicateLinesWorkTheStalkAndItTicks) {
  const std::string start = "run 6\npress Panels/EngineLayer/Instruction1/Ok\n";
  Result r = runKovel("--scene kovel-gameplay-1 --level 0 --physics bullet --settings :memory: --script - --trace -",
                      start + "indicate left\nrun 1.9\nindicate left\nrun 2\n");
  ASSERT_EQ(r.status, 0) << r.out;
  int ticks = 0;
  for (std::size_t at = r.out.find(" play Sounds/Indicator\n"); at != std::string::npos;
       at = r.out.find(" play Sounds/Indicator\n", at + 1))
    ++ticks;
  EXPECT_EQ(ticks, 5) << "on for 1.9 s: five changes of the lamps, and none once off\n" << r.out;
}

// The timedemo in a small window on the software renderer: the autopilot drives the shortest
// lesson from START ENGINE to its completion panel, and the figures line counts every frame.
TEST(Timedemo, DrivesALevelToItsEndAndPrintsTheFrameFigures) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Mesa's software GL driver leaks on every context it makes (see the window tests).
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  Result r = runBinary("--timedemo 2 --size 320x180");
  ASSERT_EQ(r.status, 0) << r.out;
  std::smatch m;
  const std::regex line(R"(timedemo: level 2, 320x180: (\d+) frames, ([\d.]+) s of game time in ([\d.]+) s, mean ([\d.]+) ms, p99 ([\d.]+) ms)");
  ASSERT_TRUE(std::regex_search(r.out, m, line)) << r.out;
  // Every frame is one 1/60 s step of game time, set-up included.
  const double frames = std::stod(m[1]), game = std::stod(m[2]), mean = std::stod(m[4]), p99 = std::stod(m[5]);
  EXPECT_NEAR(frames / 60, game, 0.05) << r.out;
  EXPECT_GT(game, 20) << "the lesson's drive is longer than that: " << r.out;
  EXPECT_GT(mean, 0) << r.out;
  EXPECT_GT(p99, 0) << r.out;
}

}  // namespace
