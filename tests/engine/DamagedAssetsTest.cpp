// The real game on an assets folder with damaged files: each is one line naming it, and the game
// plays on with a stand-in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kovel {
namespace {

// Writes two broken pictures and a broken sound into a temporary assets folder with a splash scene
// that uses all three, then runs the game binary on it as a child process. The test reads the
// child's merged output and exit status, expecting a normal exit and exactly one complaint per
// file.
TEST(DamagedAssets, APictureOfRandomBytesOrAWavClaimingGigabytesIsOneLineEach) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path dir = testing::TempDir() + "kovel-damaged-" + std::to_string(::getpid());
  fs::create_directories(dir / "images");
  fs::create_directories(dir / "sounds");
  fs::create_directories(dir / "scenes");
  {
    std::ofstream random(dir / "images/random.png", std::ios::binary);
    std::uint32_t x = 7;
    // Unsigned wraparound makes the bytes the same on every run; the first is 1025555898 >> 24 =
    // 61, so this file lacks the PNG signature.
    for (int i = 0; i < 3000; ++i) random.put(char((x = x * 1664525 + 1013904223) >> 24));
    std::ofstream png(dir / "images/bad-data.png", std::ios::binary);
    // A valid signature, so the damage only begins after the first 8 bytes.
    png.write("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 3000; ++i) png.put(char((x = x * 1664525 + 1013904223) >> 24));
    std::ofstream wav(dir / "sounds/huge.wav", std::ios::binary);
    auto u32 = [&](std::uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
    wav << "RIFF";
    u32(0xFFFFFFFF);
    wav << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    wav << "data";
    // Claims 4294967280 bytes of samples, though only 64 * 2 = 128 follow.
    u32(0xFFFFFFF0);
    for (int i = 0; i < 64; ++i) u16(std::uint16_t(i * 500));
  }
  std::ofstream(dir / "scenes/splash.json") << R"({"objects":[{"name":"Cam","camera":{}},
    {"name":"Box","position":[0,0,5],"shape":"box","material":{"texture":"bad-data.png"}},
    {"name":"Hud","canvas":{},"children":[{"name":"I","image":{"picture":"random.png"}}]},
    {"name":"S","sound":{"clip":"huge.wav","playOnStart":true}}]})";
  const std::string cmd = "KOVEL_ASSETS='" + dir.string() +
                          "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" + KOVEL_BINARY +
                          "' --size 320x180 --settings :memory: --quit-after 0.3 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // The loop above has read to end of output, so the child cannot block on a full pipe while
  // pclose waits.
  int status = ::pclose(p);
  // An exit of 1 after a damage message is not skipped and fails below.
  if (WEXITSTATUS(status) == 1 && out.find("damaged") == std::string::npos) GTEST_SKIP() << "no offscreen window: " << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  auto count = [&](const std::string& s) {
    std::size_t n = 0;
    for (std::size_t at = out.find(s); at != std::string::npos; at = out.find(s, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("damaged image " + (dir / "images/random.png").string()), 1u) << out;
  EXPECT_EQ(count("damaged image " + (dir / "images/bad-data.png").string()), 1u) << out;
  EXPECT_EQ(count("sound file " + (dir / "sounds/huge.wav").string() + " is damaged"), 1u) << out;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kovel
