// The game's own front-end scenes played by the headless runner: splash, main menu, level
// selection and a level button, up to the request for the driving scene.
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

TEST(RunnerEndToEnd, SplashMenuLevelSelectionAndALevelButton) {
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
      "show Canvas/Loading",
      "load Kovel level selection 1",
      "pressable Canvas/levelpanel/Level4",
      "hide Canvas/levelpanel/Level4/Lock",
      "show Canvas/Loading",
      "ad interstitial",
      "load Kovel gamePlay 1",
  };
  std::vector<double> at;
  std::size_t next = 0;
  for (std::size_t i = 0; i < trace.size() && next < expected.size(); ++i) {
    if (trace[i].event.rfind("error", 0) == 0) ADD_FAILURE() << trace[i].event;
    if (trace[i].event == expected[next]) {
      at.push_back(trace[i].game);
      ++next;
    }
  }
  ASSERT_EQ(next, expected.size()) << "missing: " << expected[next];
  EXPECT_NEAR(at[1] - at[0], 2.0, 0.02);   // the splash's two seconds
  EXPECT_NEAR(at[6] - at[5], 3.0, 0.02);   // play to level selection
  EXPECT_NEAR(at[11] - at[9], 3.0, 0.02);  // the level button to the driving scene
  EXPECT_EQ(at[10], at[9]) << "the interstitial comes with the press";

  // Only the completed level's button was unlocked.
  int unlocked = 0;
  for (auto& l : trace) unlocked += l.event.rfind("pressable ", 0) == 0;
  EXPECT_EQ(unlocked, 1);
}

}  // namespace
}  // namespace kovel
