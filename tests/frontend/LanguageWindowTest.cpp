// The game in each of its languages, in the real offscreen window: the main menu and a lesson
// card drawn and kept as screenshots; the language from the system locale at the first start,
// kept across starts; the profile's flags and the settings' buttons clicked as a player clicks
// them; a right-to-left panel's buttons clicked where they are drawn.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "driving/LevelState.h"
#include "app/Game.h"
#include "engine/GameFixture.h"
#include "platform/Language.h"
#include "platform/UiScreen.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

// These tests run the shipped game frame by frame in a 640 by 360 window and check it through its
// settings, its widgets and the pixels it draws. start builds the game, stores a language if one
// is given, and only then opens the first scene. click lays the UI out afresh to find where a
// widget is, then sends mouse events at that window pixel, so layout, input and scripts are
// exercised together. shoot captures one frame and counts text-coloured pixels. A game must be
// released before another is started in the same test, and LevelNO is a global that has to be put
// back.
constexpr int kWidth = 640, kHeight = 360;

// Sets the locale variables for the life of the test, and puts back what was there.
class Locale {
 public:
  explicit Locale(const char* lang) {
    // On POSIX systems LC_ALL and LC_MESSAGES outrank LANG, so all three are cleared before LANG
    // is set. Each old value is copied into a string first, because the pointer from getenv may
    // not survive unsetenv.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
    setenv("LANG", lang, 1);
  }
  ~Locale() {
    // An empty optional means the variable was not set at all, which differs from set to an empty
    // string, so the two are restored differently.
    for (auto& [name, value] : saved_)
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct LanguageWindow : ::testing::Test {
  std::unique_ptr<Game> game;
  void TearDown() override {
    game.reset();
    LevelNO = 0;
  }
  // The shipped game, `scene` first, with `language` stored (as a player left it) if given.
  bool start(const char* scene, std::optional<std::string> language = {}, int level = 0,
             const std::string& settingsPath = ":memory:") {
    GameSetup s = test::shippedGame(kWidth, kHeight);
    s.options.firstScene = scene;
    s.options.level = level;
    s.options.settingsPath = settingsPath;
    std::string error;
    game = Game::create(s, error);
    // A false return leaves game null; the tests take it as a reason to skip, so nothing may use
    // game after it.
    if (!game) return false;
    // Stored between create and openFirstScene, so the scene's scripts already find it when they
    // start. With no language given, the value is left to the game's own start-up.
    if (language) settings().setString("Language", *language);
    EXPECT_TRUE(game->openFirstScene());
    frames(3);
    return true;
  }
  World& world() { return game->world(); }
  Settings& settings() { return world().settings(); }
  void frames(int n) {
    // ASSERT_TRUE returns from this helper only; a test that calls it carries on after the
    // failure.
    for (int i = 0; i < n; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
  }
  Object& at(const std::string& path) {
    Object* o = world().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  SDL_Point centre(const std::string& path) {
    UiScreen screen;
    screen.layout(world(), kWidth, kHeight);
    // Canvas coordinates count y upward from the bottom, SDL's mouse downward from the top. With a
    // scale of 0.5, a centre at canvas y 500 is 250 pixels up, which gives window y 360 - 250 =
    // 110.
    Vec2 c = screen.centreOf(at(path).id());
    float s = screen.canvas().scale;
    return {static_cast<int>(c.x * s), kHeight - static_cast<int>(c.y * s)};
  }
  void click(const std::string& path) {
    SDL_Point p = centre(path);
    // Press and release each get their own frame, so the game sees the button held before it is
    // let go.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      test::GameFixture::mouse(type, p.x, p.y);
      frames(1);
    }
    frames(1);
  }
  // The screenshot of the next frame, written beside the test's other output; and how many of
  // its pixels in the window rectangle of `path` are of text colour: nearly white (the menu's),
  // or nearly black (the lesson cards').
  int shoot(const std::string& name, const std::string& path, bool darkText = false) {
    // The request has to come before the frame it is meant to capture.
    game->captureNextFrame();
    frames(1);
    std::string error, file = testing::TempDir() + "kovel-" + name + ".png";
    EXPECT_TRUE(game->writeCaptured(file, error)) << error;
    UiScreen screen;
    screen.layout(world(), kWidth, kHeight);
    const UiScreen::Box* box = screen.boxOf(at(path).id());
    // A widget that was not laid out counts as no ink, so the tests that ask for a minimum fail.
    if (!box) return 0;
    Rect r = scaled(box->rect, screen.canvas().scale);
    int inked = 0;
    const auto& px = game->captured();
    // The box is measured from the bottom but captured rows run from the top: a box at y 100, 40
    // high, covers rows 220 to 259.
    for (int y = kHeight - int(r.y + r.h); y < kHeight - int(r.y); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x) {
        // A box may reach past the window's edge; those pixels would index outside the capture or
        // wrap into a neighbouring row.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        std::size_t i = (std::size_t(y) * kWidth + x) * 4;
        inked += darkText ? px[i] < 70 && px[i + 1] < 70 && px[i + 2] < 80 : px[i] > 220 && px[i + 1] > 220 && px[i + 2] > 220;
      }
    return inked;
  }
};

struct EveryLanguage : LanguageWindow, ::testing::WithParamInterface<const char*> {};

TEST_P(EveryLanguage, DrawsTheMenuAndALessonCard) {
  const std::string code = GetParam();
  if (!start(scenes::kMainMenu, code)) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
  EXPECT_GT(shoot(code + "-menu", "Canvas/Main/Header/Title"), 60) << "the title's letters are drawn";
  // Without this, start would build the second game while the first still exists, since the old
  // one is only released on assignment.
  game.reset();
  // Lesson 10: its card is up from the first frame.
  ASSERT_TRUE(start(scenes::kGameplay, code, 9));
  // The level passed to start counts from 0 while the object names count from 1, so 9 is
  // Instruction10.
  frames(10);
  EXPECT_GT(shoot(code + "-lesson", "Panels/EngineLayer/Instruction10/Body", true), 150) << "the card's text is drawn";
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage,
                         ::testing::Values("en", "pt_BR", "hi", "id", "ja", "ar", "fr", "ur", "ru", "tr", "af"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(LanguageWindow, AFrenchSystemGetsFrenchKeptAcrossStartsAndMoroccoKeepsIt) {
  std::string db = testing::TempDir() + "kovel-language-settings.db";
  std::remove(db.c_str());
  {
    Locale french("fr_MA.UTF-8");
    if (!start(scenes::kMainMenu, std::nullopt, 0, db)) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
    EXPECT_EQ(settings().getString("Language"), "fr");
    click("Canvas/Main/Buttons/Profile");
    frames(80);
    click("Canvas/ProfileP/Flags/Flag4");  // Morocco
    EXPECT_FALSE(at("Canvas/ProfileP/CountryQuestion").shown()) << "its choices are the player's: nothing to ask";
    EXPECT_EQ(settings().getString("flagname"), "morocco");
    EXPECT_EQ(settings().getString("Language"), "fr") << "a French reader in Morocco keeps French";
    EXPECT_EQ(settings().getInt("SpeedUnits"), 0);
    game.reset();
  }
  Locale japanese("ja_JP.UTF-8");
  ASSERT_TRUE(start(scenes::kMainMenu, std::nullopt, 0, db));
  EXPECT_EQ(settings().getString("Language"), "fr") << "the stored choice outlasts a change of the system's locale";
  game.reset();
  std::remove(db.c_str());
}

TEST_F(LanguageWindow, IndiasFlagTakenGivesHindiInKilometresAndTheUsasGivesMiles) {
  if (!start(scenes::kMainMenu, "en")) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
  int english = shoot("flag-before", "Canvas/Main/Buttons/Play");
  click("Canvas/Main/Buttons/Profile");
  frames(80);
  click("Canvas/ProfileP/Flags/Flag9");  // USA
  click("Canvas/ProfileP/CountryQuestion/Yes");
  EXPECT_EQ(settings().getString("Language"), "en");
  EXPECT_EQ(settings().getInt("SpeedUnits"), 1);
  click("Canvas/ProfileP/Flags/Flag1");  // India
  click("Canvas/ProfileP/CountryQuestion/Yes");
  EXPECT_EQ(settings().getString("Language"), "hi");
  EXPECT_EQ(settings().getInt("SpeedUnits"), 0);
  click("Canvas/ProfileP/Back");
  frames(80);
  EXPECT_NE(shoot("flag-india", "Canvas/Main/Buttons/Play"), english) << "Play is drawn in other letters";
}

TEST_F(LanguageWindow, TheSettingsButtonsStepTheLanguageAndSwitchTheUnits) {
  if (!start(scenes::kMainMenu, "en")) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
  // A known starting value, so that one press must give 1.
  settings().setInt("SpeedUnits", 0);
  click("Canvas/Main/Buttons/Settings");
  if (at("Canvas/SettingP/Help").shown()) click("Canvas/SettingP/Help/GotIt");
  EXPECT_EQ(at("Canvas/SettingP/Language").get<Button>()->label, "Language: English");
  click("Canvas/SettingP/Language");
  EXPECT_EQ(settings().getString("Language"), "pt_BR");
  EXPECT_EQ(at("Canvas/SettingP/Language").get<Button>()->label, "Idioma: Português");
  click("Canvas/SettingP/Units");
  EXPECT_EQ(settings().getInt("SpeedUnits"), 1);
  EXPECT_EQ(at("Canvas/SettingP/Units").get<Button>()->label, "Velocidade: mph");
}

// Miles an hour chosen in the settings: the lesson's speedometer reads mph from its intro on,
// not only once START ENGINE is up.
TEST_F(LanguageWindow, MilesAnHourChosenShowOnTheSpeedometerFromTheIntro) {
  if (!start(scenes::kMainMenu, "en")) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
  settings().setInt("SpeedUnits", 0);
  click("Canvas/Main/Buttons/Settings");
  if (at("Canvas/SettingP/Help").shown()) click("Canvas/SettingP/Help/GotIt");
  click("Canvas/SettingP/Units");
  ASSERT_EQ(settings().getInt("SpeedUnits"), 1);
  click("Canvas/SettingP/Close");
  click("Canvas/Main/Buttons/Play");
  for (int i = 0; i < 60 && !world().find("Canvas/levelpanel/Level1"); ++i) ASSERT_TRUE(game->frame(0.1));
  click("Canvas/levelpanel/Level1");
  for (int i = 0; i < 60 && !world().find("HUD/Speedometer/Value"); ++i) ASSERT_TRUE(game->frame(0.1));
  frames(2);
  ASSERT_NE(world().find("HUD/Speedometer/Value"), nullptr) << "the lesson opened";
  EXPECT_FALSE(at("PlayerCar").shown()) << "still the intro";
  EXPECT_TRUE(at("HUD/Speedometer").shown());
  EXPECT_EQ(at("HUD/Speedometer/Value").get<Text>()->text(), "0 mph");
}

// Russian read one word for the road side's row and the traffic's: by their contexts each row is
// labelled with its own words, drawn so.
TEST_F(LanguageWindow, RussianSettingsRowsSayWhatEachOneSets) {
  if (!start(scenes::kMainMenu, "ru")) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
  click("Canvas/Main/Buttons/Settings");
  if (at("Canvas/SettingP/Help").shown()) click("Canvas/SettingP/Help/GotIt");
  frames(80);
  int side = shoot("ru-settings", "Canvas/SettingP/RoadSide/Label"), traffic = shoot("ru-settings", "Canvas/SettingP/Traffic/Label");
  EXPECT_GT(side, 40);
  EXPECT_GT(traffic, 40);
  EXPECT_NE(side, traffic) << "two labels of different words";
}

TEST_F(LanguageWindow, ARightToLeftPanelsButtonsAreClickedWhereTheyAreDrawn) {
  if (!start(scenes::kMainMenu, "en")) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
  int yesLeftToRight = centre("Canvas/ExitP/Box/Yes").x, noLeftToRight = centre("Canvas/ExitP/Box/No").x;
  settings().setString("Language", "ar");
  frames(1);
  // Only the stored language changed in between; centre lays the panel out again and finds the two
  // buttons swapped.
  EXPECT_EQ(centre("Canvas/ExitP/Box/Yes").x, noLeftToRight) << "Yes takes No's place";
  EXPECT_EQ(centre("Canvas/ExitP/Box/No").x, yesLeftToRight);
  click("Canvas/Main/Buttons/Exit");
  ASSERT_TRUE(at("Canvas/ExitP").shown());
  click("Canvas/ExitP/Box/No");
  EXPECT_FALSE(at("Canvas/ExitP").shown()) << "the click on No's drawn place pressed No";
}

}  // namespace
}  // namespace kovel
