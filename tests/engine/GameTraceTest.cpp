// `kovel --trace FILE` in the real window writes the headless runner's lines, so a test of the
// real game (or anyone debugging it) reads what each frame did in the same words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kovel {
namespace {

// The first frame's lines of a trace file, each cut to its event and the path it names (what
// follows can depend on the frame's length, which a window measures and the runner sets).
std::vector<std::string> firstFrame(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string real, game, frame, event, path;
    words >> real >> game >> frame >> event >> path;
    if (frame == "1") out.push_back(event + " " + path);
  }
  return out;
}

TEST(GameTrace, TheWindowWritesTheRunnersLines) {
  const std::string dir = testing::TempDir();
  const std::string common = std::string(" --scenes '") + KOVEL_ASSETS_DIR + "/scenes' --scene kovel-mainmenu-1 --settings :memory:";
  const std::string headless = dir + "trace-headless.txt", window = dir + "trace-window.txt";
  const std::string script = dir + "trace-one-frame.txt";
  std::ofstream(script) << "frames 1\n";
  ASSERT_EQ(std::system(("'" + std::string(KOVEL_BINARY) + "' --headless --script '" + script + "'" + common +
                         " --trace '" + headless + "'")
                            .c_str()),
            0);
  int status = std::system(("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" +
                            std::string(KOVEL_BINARY) + "' --size 320x180 --quit-after 0.01" + common + " --trace '" +
                            window + "' 2>/dev/null")
                               .c_str());
  if (status != 0) GTEST_SKIP() << "the game could not open an offscreen window";
  std::vector<std::string> want = firstFrame(headless), got = firstFrame(window);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace kovel
