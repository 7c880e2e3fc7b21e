// Sound on OpenAL Soft, heard through the loopback device: sources play, stop, loop and take
// their volume; the listener volume scales everything; music streams; the engine follows revs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/OpenAlAudio.h"
#include "platform/Sound.h"
#include "platform/TestWorld.h"

namespace kovel {
namespace {

// These tests write short WAV files into a temporary folder, build a world whose sounds name them,
// and judge the output by what it renders. A test starts or changes a sound, then calls `listen`,
// which both advances the loopback output and measures loudness and pitch, so audio time passes
// there and no real waiting is needed. The last test opens an ordinary device instead and waits in
// real time. The world's sounds call the audio output, so a world has to be destroyed before the
// output it was given.
constexpr int kRate = 48000;

// A mono 16-bit WAV of a sine tone.
void writeTone(const std::string& path, float hz, double seconds, float amplitude = 0.5f) {
  // 0.2 s gives 9600 frames, or 19200 bytes of samples at two bytes each.
  const int frames = int(seconds * kRate);
  std::vector<std::int16_t> pcm(frames);
  for (int i = 0; i < frames; ++i) pcm[i] = std::int16_t(amplitude * 32767 * std::sin(2 * M_PI * hz * i / kRate));
  std::ofstream f(path, std::ios::binary);
  // The bytes go out in the host's own order, and WAV is little-endian, so this needs a
  // little-endian host.
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = frames * 2;
  // The comma operator runs left to right, which keeps the header fields in file order. The RIFF
  // size is the sample bytes plus the 36 header bytes that follow that field.
  f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2),
      u16(2), u16(16), f.write("data", 4), u32(bytes);
  f.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

// A mono 16-bit WAV of two tones one after the other, `seconds` each: where in a clip the output
// is can be heard from its pitch.
void writeTwoTones(const std::string& path, float first, float second, double seconds) {
  writeTone(path + ".a", first, seconds);
  writeTone(path + ".b", second, seconds);
  std::ifstream a(path + ".a", std::ios::binary), b(path + ".b", std::ios::binary);
  std::vector<char> head(44), pa, pb;
  a.read(head.data(), 44);
  pa.assign(std::istreambuf_iterator<char>(a), {});
  b.seekg(44);
  pb.assign(std::istreambuf_iterator<char>(b), {});
  const std::uint32_t bytes = std::uint32_t(pa.size() + pb.size()), riff = 36 + bytes;
  std::memcpy(head.data() + 4, &riff, 4);
  std::memcpy(head.data() + 40, &bytes, 4);
  std::ofstream f(path, std::ios::binary);
  f.write(head.data(), 44).write(pa.data(), std::streamsize(pa.size())).write(pb.data(), std::streamsize(pb.size()));
  std::filesystem::remove(path + ".a");
  std::filesystem::remove(path + ".b");
}

// What one call of `listen` measured; `rms` is taken over both channels together.
struct Heard {
  float rms = 0;
  float hz = 0;  // from the zero crossings of the left channel
};

struct Audio : ::testing::Test {
  std::string dir;
  std::unique_ptr<OpenAlAudio> audio;
  StreamLog log{false};
  ScriptRegistry registry;
  std::unique_ptr<test::InlineScenes> scenes;
  HeadlessServices services;
  std::unique_ptr<World> world;

  void SetUp() override {
    dir = ::testing::TempDir() + "kovel-audio-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    writeTone(dir + "/beep.wav", 440, 0.2);
    writeTone(dir + "/hum.wav", 200, 1.0);
    writeTone(dir + "/long.wav", 300, 3.0);
    writeTwoTones(dir + "/words.wav", 300, 900, 0.25);
    writeDamaged();
    std::string problem;
    audio = OpenAlAudio::openLoopback(dir, kRate, problem);
    ASSERT_TRUE(audio->hasDevice()) << problem;
    audio->setLog(&log);
    scenes = std::make_unique<test::InlineScenes>(registry);
    scenes->texts["s"] = R"({"objects":[
      {"name":"Beep","sound":{"clip":"beep.wav"}},
      {"name":"Hum","sound":{"clip":"hum.wav","loop":true,"volume":0.5}},
      {"name":"Music","sound":{"clip":"long.wav","streamed":true}},
      {"name":"Menu","sound":{"clip":"music_menu.ogg","streamed":true,"loop":true}},
      {"name":"Missing","sound":{"clip":"nothing-here.wav"}},
      {"name":"HugeHeader","sound":{"clip":"huge-header.wav"}},
      {"name":"HugeStream","sound":{"clip":"huge-stream.wav","streamed":true}},
      {"name":"Random","sound":{"clip":"random.wav"}},
      {"name":"Empty","sound":{"clip":"empty.wav"}},
      {"name":"Voice","sound":{"clip":"words.wav","kind":"voice"}},
      {"name":"Effect","sound":{"clip":"words.wav"}}]})";
    Services s = services.services();
    s.audio = audio.get();
    world = std::make_unique<World>(s, *scenes);
    ASSERT_TRUE(world->openScene("s"));
  }
  void TearDown() override {
    world.reset();
    audio.reset();
    std::filesystem::remove_all(dir);
  }
  // A WAV whose data chunk claims 4 GB over 100 bytes of sound, random bytes, and nothing.
  void writeDamaged() {
    std::ofstream huge(dir + "/huge-header.wav", std::ios::binary);
    auto u32 = [&](std::uint32_t v) { huge.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { huge.write(reinterpret_cast<const char*>(&v), 2); };
    huge << "RIFF";
    u32(0xFFFFFFFF);
    huge << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    huge << "data";
    u32(0xFFFFFFF0);
    for (int i = 0; i < 50; ++i) u16(std::uint16_t(i * 600));
    huge.close();
    std::filesystem::copy_file(dir + "/huge-header.wav", dir + "/huge-stream.wav");
    std::ofstream random(dir + "/random.wav", std::ios::binary);
    std::uint32_t x = 12345;
    for (int i = 0; i < 4000; ++i) random.put(char((x = x * 1664525 + 1013904223) >> 24));
    std::ofstream(dir + "/empty.wav", std::ios::binary);
  }
  Sound& sound(const std::string& name) { return *world->find(name)->get<Sound>(); }
  // Renders `seconds` of output in frames of 1/60 s, updating the output after each.
  Heard listen(double seconds) {
    const int perFrame = kRate / 60;
    std::vector<float> buf(perFrame * 2);
    double sum = 0;
    long n = 0, crossings = 0;
    float last = 0;
    for (int f = 0; f < int(seconds * 60 + 0.5); ++f) {
      audio->renderLoopback(buf.data(), perFrame);
      audio->update();
      for (int i = 0; i < perFrame; ++i) {
        float l = buf[2 * i], r = buf[2 * i + 1];
        sum += l * l + r * r;
        if ((l >= 0) != (last >= 0)) ++crossings;
        last = l;
      }
      n += perFrame;
    }
    Heard h;
    h.rms = float(std::sqrt(sum / (2.0 * std::max(n, 1L))));
    h.hz = float(crossings / 2.0 / seconds);
    return h;
  }
};

TEST_F(Audio, AOneShotPlaysAtItsPitchAndEnds) {
  EXPECT_LT(listen(0.1).rms, 1e-4f) << "silent before anything plays";
  sound("Beep").play();
  // Stops short of the clip's 0.2 s, so the sound must still be playing; the next 0.2 s carries it
  // past its end.
  Heard h = listen(0.15);
  EXPECT_GT(h.rms, 0.1f);
  EXPECT_NEAR(h.hz, 440, 20);
  EXPECT_TRUE(sound("Beep").playing());
  listen(0.2);
  EXPECT_FALSE(sound("Beep").playing()) << "a one-shot that ran out is marked stopped";
  EXPECT_LT(listen(0.1).rms, 1e-4f);
}

// A prompt asked for on every frame (the go signal's run does) is heard once through, not started
// over each frame; an effect played again starts over; a voice that has ended starts again.
TEST_F(Audio, AVoicePlayedAgainWhileSpeakingGoesOnAndAnEffectStartsOver) {
  for (const char* name : {"Voice", "Effect"}) {
    SCOPED_TRACE(name);
    const bool voice = std::string(name) == "Voice";
    // 0.4 s of frames, each asking for the clip; pitch heard over the last 0.15 s.
    float hz = 0;
    for (int f = 0; f < 24; ++f) {
      sound(name).play();
      Heard h = listen(1.0 / 60);
      if (f >= 15) hz += h.hz / 9;
    }
    EXPECT_NEAR(hz, voice ? 900 : 300, 90) << (voice ? "into its second half" : "its start each frame");
    listen(0.6);
    EXPECT_FALSE(sound(name).playing());
    if (!voice) continue;
    sound(name).play();
    EXPECT_NEAR(listen(0.2).hz, 300, 30) << "ended, it is spoken again from its start";
    listen(0.4);
  }
}

// A voice speaks the stored language from that language's folder where it has the clip, English
// where it has none; an effect of the same name is never taken from a language's folder.
TEST_F(Audio, AVoiceSpeaksTheStoredLanguageWithEnglishWhereItsFolderHasNoClip) {
  std::filesystem::create_directories(dir + "/ja");
  writeTone(dir + "/ja/words.wav", 600, 0.5);
  struct Case {
    const char* language;
    const char* sound;
    float hz;
  };
  for (const Case& c : {Case{"ja", "Voice", 600}, Case{"ja", "Effect", 300}, Case{"fr", "Voice", 300},
                        Case{"en", "Voice", 300}, Case{"ja", "Voice", 600}}) {
    SCOPED_TRACE(std::string(c.language) + " " + c.sound);
    world->settings().setString("Language", c.language);
    sound(c.sound).play();
    EXPECT_NEAR(listen(0.2).hz, c.hz, 30);
    listen(0.4);
    EXPECT_FALSE(sound(c.sound).playing());
  }
}

TEST_F(Audio, VolumeListenerVolumeLoopAndStop) {
  sound("Hum").play();
  // The scene gives this sound volume 0.5, and the later ratios are against this level: volume 1.0
  // gives 2, then a listener volume of 0.25 gives 0.25 / 0.5 = 0.5.
  float half = listen(2.5).rms;  // longer than the clip: it loops
  EXPECT_GT(half, 0.05f);
  EXPECT_TRUE(sound("Hum").playing());
  sound("Hum").setVolume(1.0f);
  listen(0.05);  // let the gain change settle
  EXPECT_NEAR(listen(0.5).rms / half, 2.0f, 0.1f) << "gain follows the sound's volume";
  world->setListenerVolume(0.25f);
  listen(0.05);
  EXPECT_NEAR(listen(0.5).rms / half, 0.5f, 0.05f) << "the listener volume scales it";
  world->setListenerVolume(0);
  listen(0.05);
  EXPECT_LT(listen(0.5).rms, 1e-4f) << "listener volume 0 silences everything";
  // The listener is restored first, so that the silence below can come only from `stop`.
  world->setListenerVolume(1);
  sound("Hum").stop();
  listen(0.05);
  EXPECT_LT(listen(0.3).rms, 1e-4f);
  EXPECT_FALSE(sound("Hum").playing());
}

TEST_F(Audio, MusicStreamsInChunksWithoutGapsAndOggDecodes) {
  sound("Music").play();
  // Three seconds is several times what the queued buffers hold: they are refilled as they play.
  float quietest = 1;
  // 28 tenths cover 2.8 s of the 3 s clip, staying clear of its end; the 0.5 s afterwards runs
  // past it.
  for (int i = 0; i < 28; ++i) quietest = std::min(quietest, listen(0.1).rms);
  EXPECT_GT(quietest, 0.1f) << "no gap in the stream";
  EXPECT_TRUE(sound("Music").playing());
  listen(0.5);
  EXPECT_FALSE(sound("Music").playing()) << "a stream that ran out ends";

  if (!std::filesystem::exists(std::string(KOVEL_ASSETS_DIR) + "/sounds/music_menu.ogg")) GTEST_SKIP();
  world.reset();  // the world's sounds call the output: the world goes first
  audio.reset();
  std::string problem;
  audio = OpenAlAudio::openLoopback(std::string(KOVEL_ASSETS_DIR) + "/sounds", kRate, problem);
  audio->setLog(&log);
  Services s = services.services();
  s.audio = audio.get();
  world = std::make_unique<World>(s, *scenes);
  // The same scene, now with its clips looked up in the game's sounds folder. References to the
  // old world's sounds are gone, so `sound` looks them up afresh.
  ASSERT_TRUE(world->openScene("s"));
  sound("Menu").play();
  EXPECT_GT(listen(2.0).rms, 0.005f);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(Audio, AMissingOrDamagedFileIsOneLineAndPlaysNothing) {
  struct Case {
    const char* object;
    const char* said;  // a part of the one line
  } cases[] = {
      {"Missing", "nothing-here.wav"},
      {"HugeHeader", "huge-header.wav is damaged: its \"data\" chunk claims 4294967280 bytes"},
      {"HugeStream", "huge-stream.wav is damaged"},
      {"Random", "random.wav cannot be read"},
      {"Empty", "empty.wav cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // The log keeps growing from case to case, so each is judged by the lines added since here.
    std::size_t before = log.lines().size();
    sound(c.object).play();
    EXPECT_LT(listen(0.1).rms, 1e-4f);
    EXPECT_FALSE(sound(c.object).playing());
    // A second play of the same bad clip must add no second line.
    sound(c.object).play();
    listen(0.1);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), before + 1) << "one line, once";
    EXPECT_NE(lines.back().find(c.said), std::string::npos) << lines.back();
  }
  sound("Beep").play();
  EXPECT_GT(listen(0.1).rms, 0.1f) << "the others play on";
}

TEST_F(Audio, TheEngineFollowsTheRevsBetweenIdleAndMaxVolume) {
  audio->setEngineClip("hum.wav");
  audio->updateEngine(true, 0, 1.0f, 0.4f);
  Heard idle = listen(0.5);
  // Revs 0 play the 200 Hz clip at 0.8 of its pitch, 160 Hz, and volume 0.4; revs 1 play it at
  // double, 400 Hz, and volume 1.0. The loudness ratio is therefore 2.5.
  for (int i = 0; i < 30; ++i) audio->updateEngine(true, 1, 1.0f, 0.4f);
  listen(0.05);
  Heard full = listen(0.5);
  EXPECT_NEAR(idle.hz, 200 * 0.8f, 10);
  EXPECT_NEAR(full.hz, 200 * 2.0f, 15);
  EXPECT_NEAR(full.rms / idle.rms, 1.0f / 0.4f, 0.15f);
  // The game silences it through the car controller's volumes, or stops it.
  audio->updateEngine(true, 1, 0, 0);
  listen(0.05);
  EXPECT_LT(listen(0.2).rms, 1e-4f);
  // Sound is brought back first, so the silence that follows is due to the `false` flag and not to
  // the zero volumes.
  audio->updateEngine(true, 0.5f, 1, 0.4f);
  EXPECT_GT(listen(0.2).rms, 0.05f);
  audio->updateEngine(false, 0.5f, 1, 0.4f);
  listen(0.05);
  EXPECT_LT(listen(0.2).rms, 1e-4f);
}

TEST(AudioDevice, WithOrWithoutADeviceTheGamePlaysOn) {
  std::string dir = ::testing::TempDir() + "kovel-audio-dev-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  writeTone(dir + "/beep.wav", 440, 0.1);
  std::string problem;
  auto audio = OpenAlAudio::open(dir, problem);
  ASSERT_NE(audio, nullptr);
  // A machine may have no device: `open` still returns an object, and `problem` is filled exactly
  // when there is no device.
  EXPECT_EQ(audio->hasDevice(), problem.empty()) << problem;
  if (!audio->hasDevice()) {
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
  }
  {
    ScriptRegistry registry;
    test::InlineScenes scenes(registry);
    scenes.texts["s"] = R"({"objects":[{"name":"Beep","sound":{"clip":"beep.wav"}}]})";
    HeadlessServices services;
    Services s = services.services();
    s.audio = audio.get();
    // Declared inside the block so that it is destroyed before `audio`, which its sound calls.
    World world(s, scenes);
    ASSERT_TRUE(world.openScene("s"));
    Sound& beep = *world.find("Beep")->get<Sound>();
    beep.play();
    audio->update();
    EXPECT_TRUE(beep.playing());
    audio->updateEngine(true, 0.5f, 1, 0.4f);  // no engine clip here: nothing, quietly
    // No loopback moves time on here, so the test really waits, well past the 0.1 s beep; the
    // update after it is where the end is noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    audio->update();
    EXPECT_FALSE(beep.playing()) << "a one-shot ends after its length, heard or not";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kovel
