// The real game on an assets folder with damaged files: each is one line naming it, and the game
// plays on with a stand-in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kovel {
namespace {

// Writes five bad asset files and a scene that uses each of them into a temporary folder named by
// process id, then runs the game binary on that folder as a child process. The child's whole
// output is gathered, and each file's message must occur in it exactly once, so a missing report
// fails the test just as a repeated one does. The exit status must also be 0, which shows the game
// kept running until its own timed quit.
TEST(DamagedAssets, APictureOfRandomBytesOrOfGigabytesOrAWavClaimingGigabytesOrTooLongIsOneLineEach) {
  namespace fs = std::filesystem;
  const fs::path dir = testing::TempDir() + "kovel-damaged-" + std::to_string(::getpid());
  fs::create_directories(dir / "images");
  fs::create_directories(dir / "sounds");
  fs::create_directories(dir / "scenes");
  {
    // The streams live in this inner block so that they are flushed and closed at its end, before
    // the game opens the files.
    std::ofstream random(dir / "images/random.png", std::ios::binary);
    std::uint32_t x = 7;
    // The generator starts from a fixed seed, so the bytes are the same on every run; x carries on
    // into the next picture, which gets different ones.
    for (int i = 0; i < 3000; ++i) random.put(char((x = x * 1664525 + 1013904223) >> 24));
    std::ofstream png(dir / "images/bad-data.png", std::ios::binary);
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
    // The chunk claims 4294967280 bytes, yet only 64 samples of 2 bytes, 128 in all, follow.
    u32(0xFFFFFFF0);
    for (int i = 0; i < 64; ++i) u16(std::uint16_t(i * 500));
    // A well-made WAV of three minutes: longer than any clip is read whole.
    std::ofstream longWav(dir / "sounds/long.wav", std::ios::binary);
    auto l32 = [&](std::uint32_t v) { longWav.write(reinterpret_cast<const char*>(&v), 4); };
    auto l16 = [&](std::uint16_t v) { longWav.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t samples = 180 * 8000;
    longWav << "RIFF";
    // A RIFF size leaves out its own 8-byte opening: 36 bytes of headers plus 2880000 of samples.
    l32(36 + samples * 2);
    longWav << "WAVEfmt ";
    l32(16), l16(1), l16(1), l32(8000), l32(16000), l16(2), l16(16);
    longWav << "data";
    l32(samples * 2);
    longWav << std::string(samples * 2, '\0');
    // A PNG whose header claims 16384x16384 pixels (a gigabyte decoded) in a few bytes.
    std::ofstream big(dir / "images/huge.png", std::ios::binary);
    // A PNG chunk's checksum covers its type and data but not its length. With correct checksums,
    // the claimed size is what is left to refuse in the header.
    auto crc = [](const std::string& bytes) {
      std::uint32_t c = 0xFFFFFFFF;
      // Unsigned, so that a byte above 127 is not sign-extended into the upper bits of c.
      for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
      }
      return ~c;
    };
    auto be32 = [](std::uint32_t v) {
      return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The length 5 is given because the literal holds zero bytes, which would otherwise end the
    // string early.
    const std::string ihdr = "IHDR" + be32(16384) + be32(16384) + std::string("\x08\x06\x00\x00\x00", 5);
    big.write("\x89PNG\r\n\x1a\n", 8);
    big << be32(13) << ihdr << be32(crc(ihdr));
    const std::string idat = "IDAT" + std::string(64, '\x55');
    big << be32(64) << idat << be32(crc(idat)) << be32(0) << "IEND" << be32(crc("IEND"));
  }
  std::ofstream(dir / "scenes/splash.json") << R"({"objects":[{"name":"Cam","camera":{}},
    {"name":"Box","position":[0,0,5],"shape":"box","material":{"texture":"bad-data.png"}},
    {"name":"Hud","canvas":{},"children":[{"name":"I","image":{"picture":"random.png"}}]},
    {"name":"Big","position":[2,0,5],"shape":"box","material":{"texture":"huge.png"}},
    {"name":"S","sound":{"clip":"huge.wav","playOnStart":true}},
    {"name":"L","sound":{"clip":"long.wav","playOnStart":true}}]})";
  // Error output is folded into standard output, since popen reads only the latter.
  const std::string cmd = "KOVEL_ASSETS='" + dir.string() +
                          "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" + KOVEL_BINARY +
                          "' --size 320x180 --settings :memory: --quit-after 0.3 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int status = ::pclose(p);
  // Exit code 1 with no word of damage is taken as a machine without a window; if damage was
  // reported, the check below fails instead.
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
  // Memory follows the game's bounds, not what a file claims.
  EXPECT_EQ(count("image " + (dir / "images/huge.png").string() + " is 16384x16384, larger than 4096x4096"), 1u) << out;
  EXPECT_EQ(count("sound file " + (dir / "sounds/long.wav").string() + " plays longer than 120 s"), 1u) << out;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kovel
