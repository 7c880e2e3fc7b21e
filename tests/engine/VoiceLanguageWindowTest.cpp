// The spoken prompts in the player's language, in the real offscreen window with its sound: the
// language (and the side of the road) chosen with the settings' buttons as a player clicks them,
// a lesson's intro speaks its prompt from that language's clip, and the caption line shows the
// words that clip says.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "driving/LevelState.h"
#include "app/Game.h"
#include "engine/OpenAlAudio.h"
#include "platform/Language.h"
#include "platform/UiScreen.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr int kWidth = 640, kHeight = 360;

// The words tools/make_sounds.sh lists for `clip` ("ja/voice_stop.wav").
std::string wordsOf(const std::string& clip) {
  const std::size_t slash = clip.find('/');
  std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/sounds/" + clip.substr(0, slash + 1) + "voice_words.tsv");
  const std::string file = clip.substr(slash + 1);
  for (std::string row; std::getline(in, row);)
    if (row.rfind(file + "\t", 0) == 0) return row.substr(file.size() + 1);
  return "(no words listed for " + clip + ")";
}

struct VoiceLanguageWindow : ::testing::Test {
  std::unique_ptr<Game> game;
  void TearDown() override {
    game.reset();
    LevelNO = 0;
  }
  bool start() {
    GameSetup s = test::shippedGame(kWidth, kHeight);
    s.options.firstScene = scenes::kMainMenu;
    s.sound = true;  // without a device the output plays on silently, reading its clips all the same
    std::string error;
    game = Game::create(s, error);
    if (!game) return false;
    EXPECT_TRUE(game->openFirstScene());
    frames(3);
    return game->audio() != nullptr;
  }
  World& world() { return game->world(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
  }
  Object& at(const std::string& path) {
    Object* o = world().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  void click(const std::string& path) {
    // A scene being loaded (the loading screen up) has its buttons a few frames later.
    for (int i = 0; i < 600 && !(world().find(path) && world().find(path)->shown()); ++i) frames(1);
    UiScreen screen;
    screen.layout(world(), kWidth, kHeight);
    Vec2 c = screen.centreOf(at(path).id());
    float s = screen.canvas().scale;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      test::GameFixture::mouse(type, int(c.x * s), kHeight - int(c.y * s));
      frames(1);
    }
    frames(1);
  }
  // The settings' Language button pressed until `code` is the language.
  void chooseLanguage(const std::string& code) {
    click("Canvas/Main/Buttons/Settings");
    if (at("Canvas/SettingP/Help").shown()) click("Canvas/SettingP/Help/GotIt");
    for (std::size_t i = 0; i < kLanguages.size() && storedLanguage(world().settings()) != code; ++i)
      click("Canvas/SettingP/Language");
    ASSERT_EQ(storedLanguage(world().settings()), code);
  }
  // Frames until the caption line of the voices shows (the lesson's scene loaded), at most `seconds`.
  bool captionUp(double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (const Object* line = world().find("Captions/Voice"); line && line->shown()) return true;
      frames(1);
    }
    return false;
  }
  std::string caption() { return translate(storedLanguage(world().settings()), at("Captions/Voice/Text").get<Text>()->text()); }
};

// Lesson 1 reached from the menu by clicks: its intro's "wrong side" prompt, in Japanese.
TEST_F(VoiceLanguageWindow, TheFirstLessonsIntroSpeaksTheChosenLanguage) {
  if (!start()) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
  chooseLanguage("ja");
  click("Canvas/SettingP/Close");
  frames(60);
  click("Canvas/Main/Buttons/Play");
  frames(30);
  click("Canvas/levelpanel/Level1");
  ASSERT_TRUE(captionUp(8)) << "the intro spoke no prompt";
  EXPECT_TRUE(game->audio()->hasRead("ja/voice_wrong_side.wav"));
  EXPECT_FALSE(game->audio()->hasRead("voice_wrong_side.wav")) << "the English clip was spoken too";
  EXPECT_EQ(caption(), wordsOf("ja/voice_wrong_side.wav"));
}

// On the left (chosen in the settings) the roundabout's intro speaks the left-hand rule in Arabic.
TEST_F(VoiceLanguageWindow, OnTheLeftTheRoundaboutsPromptIsItsLeftHandClipInTheLanguage) {
  if (!start()) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
  chooseLanguage("ar");
  click("Canvas/SettingP/RoadSide/Left");
  ASSERT_EQ(world().settings().getInt("DriveOnLeft"), 1);
  LevelNO = 7;  // lesson 8, the roundabout: a new player's tile is still locked
  world().loadScene(scenes::kGameplay);
  frames(2);
  ASSERT_TRUE(captionUp(3)) << "the intro spoke no prompt";
  EXPECT_TRUE(game->audio()->hasRead("ar/voice_roundabout_left.wav"));
  EXPECT_FALSE(game->audio()->hasRead("ar/voice_roundabout.wav")) << "the right-hand rule was spoken";
  EXPECT_EQ(caption(), wordsOf("ar/voice_roundabout_left.wav"));
}

}  // namespace
}  // namespace kovel
