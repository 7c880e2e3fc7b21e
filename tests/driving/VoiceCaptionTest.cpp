// A voice prompt's words on the caption line: shown as it is spoken, for its seconds, and a
// later prompt's words are not taken away when an earlier prompt's time runs out.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "StepsFixture.h"
#include "driving/VoiceCaption.h"
#include "platform/SceneMirror.h"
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

// The words each clip speaks, as tools/make_sounds.sh lists them when it speaks them.
std::map<std::string, std::string> spokenWords() {
  std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/sounds/voice_words.tsv");
  std::map<std::string, std::string> words;
  for (std::string row; std::getline(in, row);)
    if (auto tab = row.find('\t'); tab != std::string::npos) words[row.substr(0, tab)] = row.substr(tab + 1);
  return words;
}

// In the shipped driving scene, on either side of the road, the caption of every voice is the
// words of the clip it plays, and every spoken clip has a caption.
TEST(VoiceCaptionWords, EveryCaptionIsWhatItsClipSaysOnBothSides) {
  const auto words = spokenWords();
  ASSERT_FALSE(words.empty());
  for (const bool left : {false, true}) {
    std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/scenes/kovel-gameplay-1.json");
    json doc = json::parse(in);
    if (left) mirrorForLeftHandTraffic(doc);
    const char* side = left ? "on the left: " : "on the right: ";
    int voices = 0;
    auto walk = [&](auto&& self, const json& o) -> void {
      if (o.is_object() && o.contains("sound") && o["sound"].contains("clip")) {
        const std::string clip = o["sound"]["clip"];
        std::string caption;
        for (const json& script : o.value("scripts", json::array()))
          if (script.value("type", "") == "VoiceCaption") caption = script["fields"].value("caption", "");
        const auto spoken = words.find(clip);
        if (spoken != words.end()) {
          ++voices;
          EXPECT_EQ(caption, spoken->second) << side << o.value("name", "") << " plays " << clip;
        } else {
          EXPECT_EQ(caption, "") << side << o.value("name", "") << " has a caption but " << clip << " speaks no words";
        }
      }
      if (o.is_object() && o.contains("children"))
        for (const json& c : o["children"]) self(self, c);
    };
    for (const json& o : doc["objects"]) walk(walk, o);
    EXPECT_GT(voices, 0) << side;
  }
}

}  // namespace
}  // namespace kovel
