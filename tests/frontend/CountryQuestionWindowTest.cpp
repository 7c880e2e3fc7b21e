// A flag chosen in the profile asks once whether to take its country's language, side of the road
// and units, in the real offscreen window through SDL clicks and keys: the question lists only
// what differs, No (focused first, Escape) keeps everything the player sees, Yes takes it all, and
// a flag whose choices are the player's asks nothing. The question is kept as screenshots in
// English, Japanese and Arabic.
#include <gtest/gtest.h>

#include <string>

#include "engine/RealGame.h"
#include "platform/Language.h"
#include "platform/RoadSide.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr int kWidth = 640, kHeight = 360;
const std::string kQuestion = "Canvas/ProfileP/CountryQuestion";
const std::string kJapan = "Canvas/ProfileP/Flags/Flag3", kUsa = "Canvas/ProfileP/Flags/Flag9";

struct CountryQuestionWindow : ::testing::Test {
  test::RealGame g;

  World& world() { return g.game->world(); }
  Settings& settings() { return world().settings(); }
  bool asked() { return g.find(kQuestion).shown(); }
  std::string line(int i) {
    Object& o = g.find(kQuestion + "/Line" + std::to_string(i));
    return o.shown() ? o.get<Text>()->text() : "";
  }
  std::string title() { return g.find(kQuestion + "/Title").get<Text>()->text(); }
  std::string focused() {
    Object* o = world().objectById(g.game->focusedWidget());
    return o ? o->path() : "";
  }
  // The main menu with these choices stored, as a player left them, and the profile open.
  bool openProfile(const std::string& language, int speedUnits) {
    if (!g.open(kWidth, kHeight)) return false;
    settings().setString("Language", language);
    settings().setInt("SpeedUnits", speedUnits);
    g.frames(2);  // drawn in the language, mirrored for a right-to-left one
    g.click("Canvas/Main/Buttons/Profile");
    g.frames(90);  // the camera swings aside
    return true;
  }
  // What the settings panel marks and labels: the side and the language, as the player sees them.
  std::string settingsShown() {
    g.click("Canvas/ProfileP/Back");
    g.frames(90);
    g.click("Canvas/Main/Buttons/Settings");
    if (g.find("Canvas/SettingP/Help").shown()) g.click("Canvas/SettingP/Help/GotIt");
    std::string seen = g.find("Canvas/SettingP/Language").get<Button>()->label + ", " +
                       (g.find("Canvas/SettingP/RoadSide/Left").get<Button>()->selected ? "left" : "right") + ", " +
                       g.find("Canvas/SettingP/Units").get<Button>()->label;
    g.click("Canvas/SettingP/Close");
    g.click("Canvas/Main/Buttons/Profile");
    g.frames(90);
    return seen;
  }
  void shoot(const std::string& name) {
    g.game->captureNextFrame();
    g.frames(1);
    std::string error;
    EXPECT_TRUE(g.game->writeCaptured(testing::TempDir() + "kovel-country-question-" + name + ".png", error)) << error;
  }
};

TEST_F(CountryQuestionWindow, JapansFlagByMouseAsksNoKeepsEnglishOnTheRightYesTakesJapaneseOnTheLeft) {
  bool opened = openProfile("en", 0);
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
  const std::string before = settingsShown();
  EXPECT_EQ(before, "Language: English, right, Speed: km/h");

  g.click(kJapan);
  ASSERT_TRUE(asked());
  EXPECT_EQ(title(), "Use Japan's settings?");
  EXPECT_EQ(line(0), "Language: 日本語");
  EXPECT_EQ(line(1), "Drive on the left");
  EXPECT_EQ(line(2), "") << "km/h is the player's already: not listed";
  EXPECT_EQ(focused(), kQuestion + "/No") << "No has the focus first";
  EXPECT_TRUE(g.find("Canvas/ProfileP/Display/Flag3").shown()) << "the flag shows in the preview under the question";
  shoot("en");
  g.click("Canvas/ProfileP/Pictures/Image2");
  EXPECT_TRUE(asked()) << "the question keeps the click from the profile under it";

  g.click(kQuestion + "/No");
  EXPECT_FALSE(asked());
  EXPECT_EQ(settings().getString("flagname"), "japan") << "the flag is the profile's either way";
  EXPECT_EQ(settings().getString("Language"), "en");
  EXPECT_FALSE(drivesOnLeft(settings()));
  EXPECT_EQ(settings().getInt(kDriveOnLeftKey, -1), 0) << "the right kept explicitly: Japan's flag would say left";
  EXPECT_EQ(settingsShown(), before) << "No keeps everything the player sees";

  // Asked again for the same flag while its choices still differ; this time Yes.
  g.click(kJapan);
  ASSERT_TRUE(asked());
  g.click(kQuestion + "/Yes");
  EXPECT_FALSE(asked());
  EXPECT_EQ(settings().getString("Language"), "ja");
  EXPECT_TRUE(drivesOnLeft(settings()));
  EXPECT_FALSE(settings().has(kDriveOnLeftKey)) << "the side follows the flag again";
  EXPECT_EQ(settings().getInt("SpeedUnits"), 0);
  EXPECT_EQ(settingsShown(), "言語：日本語, left, 速度：km/h");

  // Japan's choices are the player's now: nothing to ask.
  g.click(kJapan);
  EXPECT_FALSE(asked());
  // India's differ in the language only, and only that is listed.
  g.click("Canvas/ProfileP/Flags/Flag1");
  ASSERT_TRUE(asked());
  EXPECT_EQ(title(), "Use India's settings?");
  EXPECT_EQ(line(0), "言語：हिन्दी");
  EXPECT_EQ(line(1), "");
  g.click(kQuestion + "/No");
  EXPECT_EQ(settings().getString("Language"), "ja");
  EXPECT_FALSE(settings().has(kDriveOnLeftKey)) << "India drives on the left too: the side follows its flag";
  EXPECT_TRUE(drivesOnLeft(settings()));
}

TEST_F(CountryQuestionWindow, TheKeyboardAloneReachesTheFlagAndAnswersEscapeBAndNoKeepYesTakes) {
  bool opened = openProfile("en", 0);
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
  // Down to the flags' rows, then along the first one to Japan's.
  for (int i = 0; i < 6 && focused().find("/Flags/") == std::string::npos; ++i) g.key(SDLK_DOWN);
  for (int i = 0; i < 6 && focused() != kJapan; ++i) g.key(focused() < kJapan ? SDLK_RIGHT : SDLK_LEFT);
  ASSERT_EQ(focused(), kJapan);

  g.key(SDLK_RETURN);
  ASSERT_TRUE(asked());
  EXPECT_EQ(focused(), kQuestion + "/No");
  g.key(SDLK_ESCAPE);
  EXPECT_FALSE(asked()) << "Escape is No";
  EXPECT_TRUE(g.find("Canvas/ProfileP").shown()) << "and leaves the profile open";
  EXPECT_EQ(focused(), kJapan) << "the focus back on the flag that asked";
  EXPECT_EQ(settings().getString("Language"), "en");
  EXPECT_FALSE(drivesOnLeft(settings()));

  g.key(SDLK_RETURN);
  ASSERT_TRUE(asked());
  SDL_Event b{};  // the gamepad's B, as Escape
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  SDL_PushEvent(&b);
  g.frames(1);
  EXPECT_FALSE(asked()) << "B is No";
  EXPECT_EQ(settings().getString("Language"), "en");

  g.key(SDLK_RETURN);
  ASSERT_TRUE(asked());
  g.key(SDLK_RETURN);  // No, focused
  EXPECT_FALSE(asked());
  EXPECT_EQ(settings().getString("Language"), "en");
  EXPECT_FALSE(drivesOnLeft(settings()));

  g.key(SDLK_RETURN);
  ASSERT_TRUE(asked());
  g.key(SDLK_LEFT);
  EXPECT_EQ(focused(), kQuestion + "/Yes");
  g.key(SDLK_RETURN);
  EXPECT_FALSE(asked());
  EXPECT_EQ(settings().getString("Language"), "ja");
  EXPECT_TRUE(drivesOnLeft(settings()));
}

// Three lines (the USA's language, side and miles) in Japanese and in Arabic, whose screen is
// mirrored: Yes is clicked where it is drawn.
TEST_F(CountryQuestionWindow, TheQuestionReadsInJapaneseAndArabic) {
  for (const char* code : {"ja", "ar"}) {
    SCOPED_TRACE(code);
    g.game.reset();  // the next language's game in a window of its own
    bool opened = openProfile(code, 0);
    if (!g.game) GTEST_SKIP() << g.skipReason;
    ASSERT_TRUE(opened);
    settings().setString("flagname", "japan");
    g.click(kUsa);
    ASSERT_TRUE(asked());
    EXPECT_EQ(line(0), fillIn(translate(code, "Language: {}"), "English"));
    EXPECT_EQ(line(1), translate(code, "Drive on the right"));
    EXPECT_EQ(line(2), fillIn(translate(code, "Speed: {}"), translate(code, "mph")));
    shoot(code);
    const Vec2 yes = g.game->screen().centreOf(g.find(kQuestion + "/Yes").id());
    const Vec2 no = g.game->screen().centreOf(g.find(kQuestion + "/No").id());
    EXPECT_EQ(yes.x < no.x, !languageOf(code).rightToLeft) << "Yes on the side a reader meets first";
    g.click(kQuestion + "/Yes");
    EXPECT_FALSE(asked());
    EXPECT_EQ(settings().getString("Language"), "en");
    EXPECT_EQ(settings().getInt("SpeedUnits"), 1);
    EXPECT_FALSE(drivesOnLeft(settings()));
  }
}

}  // namespace
}  // namespace kovel
