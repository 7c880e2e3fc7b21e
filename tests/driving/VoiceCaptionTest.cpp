// A voice prompt's words on the caption line: shown as it is spoken, for its seconds, and a
// later prompt's words are not taken away when an earlier prompt's time runs out.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "StepsFixture.h"
#include "driving/VoiceCaption.h"
#include "platform/Language.h"
#include "platform/SceneMirror.h"
#include "platform/Sound.h"
#include "platform/VoiceClips.h"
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

// The words each clip of a language's folder speaks, as tools/make_sounds.sh lists them when it
// speaks them ("" is English, beside the other sounds).
std::map<std::string, std::string> spokenWords(const std::string& folder) {
  std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/sounds/" + folder + "voice_words.tsv");
  std::map<std::string, std::string> words;
  for (std::string row; std::getline(in, row);)
    if (auto tab = row.find('\t'); tab != std::string::npos) words[row.substr(0, tab)] = row.substr(tab + 1);
  return words;
}

// In the shipped driving scene, in every language and on either side of the road, every voice
// that can play has its clip in that language, and the caption the game shows for it is the words
// of that clip; a sound that speaks no words has no caption.
TEST(VoiceCaptionWords, EveryCaptionIsWhatItsClipSaysInEveryLanguageOnBothSides) {
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
  const std::string sounds = std::string(KOVEL_ASSETS_DIR) + "/sounds";
  for (const Language& language : kLanguages) {
    const std::string code = language.code;
    const std::string folder = code == "en" ? "" : code + "/";
    const auto words = spokenWords(folder);
    ASSERT_FALSE(words.empty()) << code << ": no voice_words.tsv";
    for (const bool left : {false, true}) {
      std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/scenes/kovel-gameplay-1.json");
      json doc = json::parse(in);
      if (left) mirrorForLeftHandTraffic(doc);
      const std::string where = code + (left ? " on the left: " : " on the right: ");
      int voices = 0;
      auto walk = [&](auto&& self, const json& o) -> void {
        if (o.is_object() && o.contains("sound") && o["sound"].contains("clip")) {
          const std::string clip = o["sound"]["clip"], name = o.value("name", "");
          std::string caption;
          for (const json& script : o.value("scripts", json::array()))
            if (script.value("type", "") == "VoiceCaption") caption = script["fields"].value("caption", "");
          if (o["sound"].value("kind", "") == "voice") {
            ++voices;
            const std::string file = voiceClipIn(sounds, code, clip);
            EXPECT_EQ(file, folder + clip) << where << name << ": the clip is missing in its language";
            const auto spoken = words.find(clip);
            ASSERT_NE(spoken, words.end()) << where << name << " plays " << clip << ", which speaks no listed words";
            EXPECT_EQ(translate(code, caption), spoken->second) << where << name << " plays " << file;
          } else {
            EXPECT_EQ(caption, "") << where << name << " has a caption but " << clip << " is no voice";
            EXPECT_EQ(words.count(clip), 0u) << where << name << " plays the voice " << clip << " as an effect";
          }
        }
        if (o.is_object() && o.contains("children"))
          for (const json& c : o["children"]) self(self, c);
      };
      for (const json& o : doc["objects"]) walk(walk, o);
      EXPECT_EQ(voices, 14) << where;
    }
  }
}

}  // namespace
}  // namespace kovel
