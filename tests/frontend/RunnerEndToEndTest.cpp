// The game's own front-end scenes played by the headless runner: splash, main menu with its
// settings and the profile, level selection with a locked tile and a level button, into the
// driving scene. The runner's presses click the drawn centre, so covered buttons fail the run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace kovel {
namespace {

struct TraceLine {
  double game;
  std::string event;  // "EVENT ARGS"
};

std::vector<TraceLine> runGame(const std::string& script, int& status) {
  std::string cmd = std::string(KOVEL_BINARY) + " --headless --scenes " + KOVEL_ASSETS_DIR +
                    "/scenes --scene splash --settings :memory: --script " + KOVEL_TEST_DATA + "/frontend/" + script +
                    " --trace - 2>/dev/null";
  std::vector<TraceLine> out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  std::string pending;
  while (fgets(buf.data(), buf.size(), p)) {
    pending += buf.data();
    if (pending.empty() || pending.back() != '\n') continue;
    pending.pop_back();
    // "REAL GAME FRAME EVENT ARGS"
    std::size_t a = pending.find(' '), b = pending.find(' ', a + 1), c = pending.find(' ', b + 1);
    if (c != std::string::npos) out.push_back({std::stod(pending.substr(a + 1, b - a - 1)), pending.substr(c + 1)});
    pending.clear();
  }
  status = pclose(p);
  return out;
}

TEST(RunnerEndToEnd, SplashMenuSettingsProfileLevelSelectionAndALevelButton) {
  int status = -1;
  auto trace = runGame("menu-to-level.txt", status);
  ASSERT_EQ(status, 0) << "is " << KOVEL_BINARY << " built?";

  // These lines in this order, each with its game time; others may come between.
  const std::vector<std::string> expected = {
      "log Splash",
      "load Kovel mainmenu 1",
      "play Music",
      "ad show-top-right",
      "ad show-top-left",
      // settings: the scheme help shows by itself the first time only
      "ad show-bottom-left",
      "show Canvas/SettingP",
      "show Canvas/SettingP/Help",
      "setting SchemeHelpSeen 1",
      "hide Canvas/SettingP/Help",
      "setting MobileControl 1",
      "scheme wheel",
      "setting MenuMusic 0.25",
      "volume Music 0.25",
      "ad hide-bottom-left",
      "hide Canvas/SettingP",
      "show Canvas/SettingP",
      "hide Canvas/SettingP",
      // profile: with no name stored the name field opens empty
      "show Canvas/ProfileP",
      "param MenuCamera forward true",
      "setting name Sam",
      "log Durvan",
      "show Canvas/ProfileP/Display/Pic1",
      "show Canvas/ProfileP/Display/Flag9",
      "text Canvas/Main/Card/Name Sam",
      "hide Canvas/ProfileP",
      "param MenuCamera back true",
      // play
      "show Canvas/Loading",
      "load Kovel level selection 1",
      // finishing level 3 (lesson 4) opened the tile of level 4, which shows 5
      "pressable Canvas/levelpanel/Level5",
      "hide Canvas/levelpanel/Level5/Lock",
      // a locked tile, the one of level 6, says which lesson opens it
      "text Canvas/LockedHint Finish lesson 6 to open this one",
      "show Canvas/LockedHint",
      "press Canvas/levelpanel/Level5",
      "hide Canvas/LockedHint",
      "show Canvas/Loading",
      "ad interstitial",
      "load Kovel gamePlay 1",
  };
  std::vector<double> at;
  std::size_t next = 0;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].event.rfind("error", 0) == 0) ADD_FAILURE() << trace[i].event;
    if (next < expected.size() && trace[i].event == expected[next]) {
      at.push_back(trace[i].game);
      ++next;
    }
  }
  ASSERT_EQ(next, expected.size()) << "missing: " << expected[next];
  // The game time of the k-th expected line that reads `line`.
  auto when = [&](const std::string& line, int k = 0) {
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (expected[i] == line && k-- == 0) return at[i];
    return -1.0;
  };
  EXPECT_NEAR(when("load Kovel mainmenu 1") - when("log Splash"), 2.0, 0.02);
  EXPECT_NEAR(when("load Kovel level selection 1") - when("show Canvas/Loading"), 3.0, 0.02);
  EXPECT_NEAR(when("load Kovel gamePlay 1") - when("show Canvas/Loading", 1), 3.0, 0.02);
  EXPECT_EQ(when("ad interstitial"), when("show Canvas/Loading", 1)) << "the interstitial comes with the press";

  // Only the button after the completed level was unlocked, and the scheme help showed once.
  int unlocked = 0, help = 0;
  for (auto& l : trace) {
    unlocked += l.event.rfind("pressable ", 0) == 0;
    help += l.event == "show Canvas/SettingP/Help";
  }
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(help, 1);
}

}  // namespace
}  // namespace kovel
