// The spoken prompts as shipped: each captioned voice of the driving scene, in every language, is
// a file that reads, is not silent, lasts as long as its words take to say, and is spoken within
// the time its caption stands.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <cctype>
#include <string>
#include <vector>

#include "driving/LevelState.h"
#include "engine/SoundFile.h"
#include "platform/Language.h"
#include "platform/SceneMirror.h"
#include "platform/VoiceClips.h"

namespace kovel {
namespace {

double rms(const SoundData& d) {
  double sum = 0;
  for (std::int16_t s : d.samples) sum += double(s) * s;
  return d.samples.empty() ? 0 : std::sqrt(sum / d.samples.size()) / 32768.0;
}

int words(const std::string& text) {
  std::istringstream in(text);
  int n = 0;
  for (std::string w; in >> w;) ++n;
  return n;
}

// The file of a scene by its name, as the generator writes it: "Kovel parking" is kovel-parking.json.
std::string sceneFile(std::string name) {
  for (char& c : name) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + ".json";
}

// In every language and on both sides of the road (on the left some voices are other clips), in
// the driving scene and in each third-series lesson's scene (its own voices with the scene's).
TEST(VoicePrompts, EachCaptionedVoiceIsSpokenAudiblyAtASpeakersPaceWithinItsCaptionsTime) {
  setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
  const std::string sounds = std::string(KOVEL_ASSETS_DIR) + "/sounds";
  std::vector<std::string> files{"kovel-gameplay-1.json"};
  for (const ThirdSeriesLesson& row : kThirdSeries) files.push_back(sceneFile(row.scene));
  for (const std::string& file : files) {
    for (const Language& language : kLanguages) {
      for (const bool left : {false, true}) {
        SCOPED_TRACE(file + ", " + language.code + (left ? " on the left" : " on the right"));
        std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/scenes/" + file);
        ASSERT_TRUE(in) << file;
        nlohmann::json scene = nlohmann::json::parse(in);
        if (left) mirrorForLeftHandTraffic(scene);
        int voices = 0;
        for (const auto& root : scene["objects"]) {
          if (root.value("name", "") != "Sounds") continue;
          for (const auto& o : root["children"]) {
            if (!o.contains("scripts")) continue;
            const auto& fields = o["scripts"][0]["fields"];
            const std::string clip = voiceClipIn(sounds, language.code, o["sound"]["clip"]);
            const std::string caption = translate(language.code, fields["caption"].get<std::string>());
            SCOPED_TRACE(clip + ": \"" + caption + "\"");
            ++voices;
            SoundData d;
            std::string error;
            ASSERT_TRUE(loadSoundFile(sounds + "/" + clip, d, error)) << error;
            EXPECT_EQ(d.channels, 1);
            EXPECT_GE(d.rate, 16000);
            EXPECT_LE(d.rate, 22050) << "small files";
            EXPECT_GT(rms(d), 0.05) << "audible";
            // Japanese is written without spaces between words: its pace is not counted so. Words
            // run longer in Russian and Arabic than in English.
            if (language.writing != Writing::Japanese) {
              const double perWord = d.seconds() / words(caption);
              EXPECT_GT(perWord, 0.15) << d.seconds() << " s";
              EXPECT_LT(perWord, std::string(language.code) == "en" ? 0.8 : 1.0) << d.seconds() << " s";
            }
            EXPECT_LE(d.seconds(), fields["seconds"].get<double>()) << "the words stand while they are spoken";
          }
        }
        if (file == files.front()) EXPECT_EQ(voices, 14);
      }
    }
  }
}

}  // namespace
}  // namespace kovel
