// A voice prompt's words on the caption line: shown as it is spoken, for its seconds, and a
// later prompt's words are not taken away when an earlier prompt's time runs out.
#include <gtest/gtest.h>

#include "StepsFixture.h"
#include "driving/VoiceCaption.h"
#include "platform/Sound.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

using nlohmann::json;

json voice(const std::string& name, const std::string& words, double seconds) {
  return {{"name", name},
          {"sound", {{"clip", name + ".wav"}}},
          {"scripts",
           {{{"type", "VoiceCaption"},
             {"fields", {{"line", "Line"}, {"text", "Line/Text"}, {"caption", words}, {"seconds", seconds}}}}}}};
}

struct VoiceCaptions : ::testing::Test {
  test::DrivingWorld w{0.1};
  void SetUp() override {
    json scene = {{"objects",
                   {{{"name", "Line"}, {"shown", false}, {"canvas", json::object()},
                     {"children", {{{"name", "Text"}, {"text", {{"text", ""}}}}}}},
                    voice("Stop", "Stop!", 2.0), voice("Go", "Let's go!", 2.0),
                    {{"name", "Clap"}, {"sound", {{"clip", "clap.wav"}}}}}}};
    ASSERT_TRUE(w.open(scene));
    w.frames(1);
  }
  void say(const std::string& path) { speak(*w.at(path).get<Sound>()); }
  std::string line() { return w.at("Line").shownSelf() ? w.at("Line/Text").get<Text>()->text() : "(hidden)"; }
};

TEST_F(VoiceCaptions, TheWordsStandForTheirSecondsAndALaterPromptKeepsTheLine) {
  say("Stop");
  EXPECT_TRUE(w.tw.saw("play Stop")) << "the voice is spoken too";
  EXPECT_EQ(line(), "Stop!");
  w.frames(10);  // 1 s
  say("Go");
  EXPECT_EQ(line(), "Let's go!");
  w.frames(10);  // 2 s: the first prompt's time is up, the second's is not
  EXPECT_EQ(line(), "Let's go!");
  w.frames(10);  // 3 s
  EXPECT_EQ(line(), "(hidden)");
}

TEST_F(VoiceCaptions, TheSamePromptSpokenAgainStandsItsFullTimeFromTheRepeat) {
  say("Stop");
  w.frames(15);
  say("Stop");
  w.frames(10);  // 2.5 s after the first, 1 s after the repeat
  EXPECT_EQ(line(), "Stop!");
  w.frames(10);
  EXPECT_EQ(line(), "(hidden)");
}

TEST_F(VoiceCaptions, ASoundWithoutWordsPlaysAndLeavesTheLineAlone) {
  say("Clap");
  EXPECT_TRUE(w.tw.saw("play Clap"));
  EXPECT_EQ(line(), "(hidden)");
}

}  // namespace
}  // namespace kovel
