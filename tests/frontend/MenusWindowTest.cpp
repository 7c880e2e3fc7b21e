// The game's own menus in the real window, played as a person plays them: mouse clicks at a
// button's drawn centre and key presses, as SDL events, on the offscreen driver.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "driving/LevelState.h"
#include "engine/GameFixture.h"
#include "app/Game.h"
#include "engine/GameLog.h"
#include "platform/Settings.h"
#include "platform/UiScreen.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "store/SqliteSettings.h"

namespace kovel {
namespace {

// A small window keeps the software renderer quick; the canvas scales to it.
constexpr int kWidth = 640, kHeight = 360;

struct MenusWindow : ::testing::Test {
  std::unique_ptr<Game> game;

  // The game on its own scene files, `scene` first. Stored settings can be written between
  // create() and this opening the scene, as an earlier run would have left them.
  void create(const std::string& settingsPath = ":memory:") {
    GameSetup s = test::shippedGame(kWidth, kHeight);
    s.options.settingsPath = settingsPath;
    std::string error;
    game = Game::create(s, error);
    if (!game) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver: " << error;
  }
  void open(const char* scene) {
    ASSERT_TRUE(game->world().openScene(scene));
    frames(2);
  }
  World& world() { return game->world(); }
  Settings& settings() { return world().settings(); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(game->frame(dt)) << "the game asked to end";
  }
  Object& at(const std::string& path) {
    Object* o = world().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool shown(const std::string& path) { return at(path).shown(); }

  // Where the object is drawn this frame, in window pixels from the top-left corner.
  SDL_Point centre(const std::string& path) {
    UiScreen screen;
    screen.layout(world(), kWidth, kHeight);
    Object& o = at(path);
    EXPECT_NE(screen.boxOf(o.id()), nullptr) << path << " is not on screen";
    Vec2 c = screen.centreOf(o.id());
    float s = screen.canvas().scale;
    return {static_cast<int>(c.x * s), kHeight - static_cast<int>(c.y * s)};
  }
  static void mouse(Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
  }
  void clickAt(SDL_Point p) {
    mouse(SDL_MOUSEBUTTONDOWN, p);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, p);
    frames(1);
  }
  void click(const std::string& path) { clickAt(centre(path)); }
  void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
    frames(1);
  }
  void pad(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(b);
    SDL_PushEvent(&e);
    frames(1);
  }
  // The path of what has the keyboard's focus, or "".
  std::string focused() {
    Object* o = world().objectById(game->focusedWidget());
    return o ? o->path() : "";
  }
  // Presses `k` until `path` has the focus, at most `most` times: whether it got there.
  bool keyTo(SDL_Keycode k, const std::string& path, int most = 12) {
    for (int i = 0; i < most && focused() != path; ++i) key(k);
    return focused() == path;
  }
  // How many pixels of the next frame, in a band `out` window pixels wide around the drawn
  // rectangle of `path`, are the focus ring's blue. The frame is kept beside the test's output.
  int ringPixels(const std::string& path, int out = 8) {
    game->captureNextFrame();
    frames(1);
    std::string error, file = testing::TempDir() + "kovel-focus-" + at(path).name() + ".png";
    EXPECT_TRUE(game->writeCaptured(file, error)) << error;
    UiScreen screen;
    screen.layout(world(), kWidth, kHeight);
    Rect r = scaled(screen.boxOf(at(path).id())->rect, screen.canvas().scale);
    const auto& px = game->captured();
    int blue = 0;
    for (int y = kHeight - int(r.y + r.h) - out; y < kHeight - int(r.y) + out; ++y)
      for (int x = int(r.x) - out; x < int(r.x + r.w) + out; ++x) {
        bool inside = x >= int(r.x) && x < int(r.x + r.w) && y >= kHeight - int(r.y + r.h) && y < kHeight - int(r.y);
        if (inside || x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        std::size_t i = (std::size_t(y) * kWidth + x) * 4;
        blue += px[i] < 60 && px[i + 1] > 90 && px[i + 1] < 140 && px[i + 2] > 210;
      }
    return blue;
  }
  void type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    SDL_PushEvent(&e);
    frames(1);
  }
};

TEST_F(MenusWindow, EscapeAsksBeforeLeavingAndNoOrEscapeKeepsTheGame) {
  create();
  if (!game) return;
  open(scenes::kMainMenu);
  const SDL_Point play = centre("Canvas/Main/Buttons/Play");

  // Whichever closes it, the question comes first, and the panel's backdrop keeps the click on
  // Play from starting the game.
  for (SDL_Keycode close : {SDLK_RETURN, SDLK_ESCAPE, SDLK_UNKNOWN}) {
    SCOPED_TRACE(SDL_GetKeyName(close));
    key(SDLK_ESCAPE);
    ASSERT_TRUE(shown("Canvas/ExitP")) << "Escape in the menu asks first";
    clickAt(play);
    EXPECT_FALSE(shown("Canvas/Loading")) << "a click on Play under the question";
    if (close == SDLK_UNKNOWN)
      click("Canvas/ExitP/Box/No");
    else
      key(close);  // Enter presses No, which has the focus; Escape presses No, the cancel
    EXPECT_FALSE(shown("Canvas/ExitP"));
  }
  click("Canvas/Main/Buttons/Exit");
  EXPECT_TRUE(shown("Canvas/ExitP")) << "the Exit button asks too";
  mouse(SDL_MOUSEBUTTONDOWN, centre("Canvas/ExitP/Box/Yes"));
  frames(1);
  mouse(SDL_MOUSEBUTTONUP, centre("Canvas/ExitP/Box/Yes"));
  EXPECT_FALSE(game->frame(1.0 / 60)) << "Yes ends the game";
}

TEST_F(MenusWindow, ALockedTileShakesAndSaysWhichLessonOpensItWhileTheNextOneOpens) {
  create();
  if (!game) return;
  settings().setInt("levels0", 1);  // lesson 1 finished
  LevelNO = -1;
  open(scenes::kLevelSelection);

  const SDL_Point rest = centre("Canvas/levelpanel/Level4");
  click("Canvas/levelpanel/Level4");
  EXPECT_TRUE(shown("Canvas/LockedHint"));
  EXPECT_EQ(at("Canvas/LockedHint").get<Text>()->text(), "Finish lesson 3 to open this one");
  EXPECT_NE(centre("Canvas/levelpanel/Level4").x, rest.x) << "it shakes";
  frames(30);
  EXPECT_EQ(centre("Canvas/levelpanel/Level4").x, rest.x) << "and comes back to rest";
  EXPECT_FALSE(shown("Canvas/Loading"));
  EXPECT_EQ(LevelNO, -1) << "a locked tile starts nothing";

  // Finishing lesson 1 opened lesson 2's tile, which starts level 1 (the tiles count from 1).
  click("Canvas/levelpanel/Level2");
  EXPECT_FALSE(shown("Canvas/LockedHint"));
  EXPECT_TRUE(shown("Canvas/Loading"));
  EXPECT_EQ(LevelNO, 1);
}

TEST_F(MenusWindow, EscapeInLevelSelectionGoesBackToTheMenu) {
  create();
  if (!game) return;
  open(scenes::kLevelSelection);
  key(SDLK_ESCAPE);
  EXPECT_TRUE(shown("Canvas/Loading"));
  for (int i = 0; i < 40 && world().find("Canvas/levelpanel"); ++i) frames(1, 0.1);  // the loading screen's 3 s
  EXPECT_NE(world().find("Canvas/Main/Buttons/Play"), nullptr) << "the main menu";
}

TEST_F(MenusWindow, TheProfileKeepsTheNameWhenOnlyAPictureIsChosen) {
  create();
  if (!game) return;
  settings().setString("name", "Sam");
  open(scenes::kMainMenu);
  click("Canvas/Main/Buttons/Profile");
  ASSERT_TRUE(shown("Canvas/ProfileP"));
  auto* picture = at("Canvas/ProfileP/Pictures/Image3").get<Button>();
  click("Canvas/ProfileP/Pictures/Image3");
  EXPECT_TRUE(picture->selected) << "chosen at once, before Save";
  click("Canvas/ProfileP/Save");
  EXPECT_EQ(settings().getString("name"), "Sam");
  EXPECT_EQ(settings().getString("pic"), "image3");
  // Typing goes on from the stored name: two backspaces and a new ending.
  click("Canvas/ProfileP/NameField/Input");
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  type("ra");
  key(SDLK_RETURN);
  click("Canvas/ProfileP/Save");
  EXPECT_EQ(settings().getString("name"), "Sra");
  key(SDLK_ESCAPE);
  EXPECT_FALSE(shown("Canvas/ProfileP")) << "Escape is Back";
  EXPECT_EQ(at("Canvas/Main/Card/Name").get<Text>()->text(), "Sra");
}

// The keyboard alone: the profile's name field is reached with the arrows (Left from Save), takes
// typing while it has the focus and keeps it when the focus moves on; the settings' Down walks
// every row to Done, the music slider among them, ringed, and it moves with Left and Right and
// the pad's d-pad.
TEST_F(MenusWindow, TheKeyboardAloneReachesAndFillsEveryFieldAndSlider) {
  create();
  if (!game) return;
  open(scenes::kMainMenu);
  ASSERT_TRUE(keyTo(SDLK_DOWN, "Canvas/Main/Buttons/Profile")) << "at " << focused();
  key(SDLK_RETURN);
  frames(80);
  ASSERT_TRUE(shown("Canvas/ProfileP"));
  ASSERT_TRUE(keyTo(SDLK_DOWN, "Canvas/ProfileP/Save") || keyTo(SDLK_RIGHT, "Canvas/ProfileP/Save")) << "at " << focused();
  key(SDLK_LEFT);
  ASSERT_EQ(focused(), "Canvas/ProfileP/NameField/Input") << "Left from Save";
  EXPECT_GT(ringPixels("Canvas/ProfileP/NameField/Input"), 200) << "the field is ringed";
  type("Ana");
  key(SDLK_RIGHT);
  EXPECT_EQ(focused(), "Canvas/ProfileP/Save");
  EXPECT_EQ(at("Canvas/ProfileP/NameField/Input").get<Text>()->text(), "Ana") << "leaving the field keeps the typing";
  key(SDLK_RETURN);
  EXPECT_EQ(settings().getString("name"), "Ana");
  key(SDLK_ESCAPE);
  frames(80);
  EXPECT_EQ(at("Canvas/Main/Card/Name").get<Text>()->text(), "Ana");

  ASSERT_TRUE(keyTo(SDLK_DOWN, "Canvas/Main/Buttons/Settings") || keyTo(SDLK_UP, "Canvas/Main/Buttons/Settings"))
      << "at " << focused();
  key(SDLK_RETURN);
  ASSERT_TRUE(shown("Canvas/SettingP/Help")) << "the first time";
  key(SDLK_RETURN);
  ASSERT_FALSE(shown("Canvas/SettingP/Help"));
  EXPECT_EQ(focused().rfind("Canvas/SettingP/Schemes/", 0), 0u) << "the schemes first, not " << focused();
  // Down from the schemes: one stop in each row, top to bottom.
  const char* rows[] = {"Canvas/SettingP/Traffic/", "Canvas/SettingP/RoadSide/", "Canvas/SettingP/Language",
                        "Canvas/SettingP/LightFaces/", "Canvas/SettingP/Music", "Canvas/SettingP/Close"};
  for (const char* row : rows) {
    key(SDLK_DOWN);
    EXPECT_EQ(focused().rfind(row, 0), 0u) << "Down reaches " << row << ", not " << focused();
  }
  ASSERT_TRUE(keyTo(SDLK_UP, "Canvas/SettingP/Music", 1)) << "at " << focused();
  EXPECT_GT(ringPixels("Canvas/SettingP/Music"), 200) << "the slider is ringed";
  auto* music = at("Canvas/SettingP/Music").get<Slider>();
  const float was = music->value();
  key(SDLK_RIGHT);
  EXPECT_NEAR(music->value(), was + 0.1f, 1e-4f);
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_NEAR(music->value(), was - 0.1f, 1e-4f);
  EXPECT_EQ(focused(), "Canvas/SettingP/Music") << "Left and Right move the slider, not the focus";
}

// A picture and a flag clicked show in the profile's large preview at once, before Save, and the
// main menu's driver card shows the picture.
TEST_F(MenusWindow, TheChosenPictureAndFlagShowInThePreviewAtOnceAndThePictureOnTheDriverCard) {
  create();
  if (!game) return;
  open(scenes::kMainMenu);
  EXPECT_EQ(at("Canvas/Main/Card/Icon").get<Image>()->picture, "icon_profile.png") << "none chosen yet";
  click("Canvas/Main/Buttons/Profile");
  frames(80);
  click("Canvas/ProfileP/Pictures/Image4");
  click("Canvas/ProfileP/Flags/Flag3");  // Japan
  click("Canvas/ProfileP/CountryQuestion/No");  // its language and side not taken
  EXPECT_TRUE(shown("Canvas/ProfileP/Display/Pic4"));
  EXPECT_TRUE(shown("Canvas/ProfileP/Display/Frame"));
  EXPECT_TRUE(shown("Canvas/ProfileP/Display/Flag3"));
  EXPECT_FALSE(shown("Canvas/ProfileP/Display/NoFlag"));
  click("Canvas/ProfileP/Pictures/Image2");
  EXPECT_TRUE(shown("Canvas/ProfileP/Display/Pic2"));
  EXPECT_FALSE(shown("Canvas/ProfileP/Display/Pic4")) << "one picture at a time";
  game->captureNextFrame();
  frames(1);
  std::string error;
  EXPECT_TRUE(game->writeCaptured(testing::TempDir() + "kovel-profile-preview.png", error)) << error;
  click("Canvas/ProfileP/Back");
  frames(80);
  EXPECT_EQ(at("Canvas/Main/Card/Icon").get<Image>()->picture, "avatar_2.png");
  game->captureNextFrame();
  frames(1);
  EXPECT_TRUE(game->writeCaptured(testing::TempDir() + "kovel-driver-card.png", error)) << error;
}

// Typing stops at what the name box shows, counted as a person counts characters: a long paste
// does not run over Save and Back, and an emoji at the end stays whole.
TEST_F(MenusWindow, TypingANameStopsAtSixteenCharacters) {
  create();
  if (!game) return;
  settings().setString("name", "");
  open(scenes::kMainMenu);
  click("Canvas/Main/Buttons/Profile");
  click("Canvas/ProfileP/NameField/Input");
  type("abcdefghijklmno");  // fifteen
  type("👍🏽");               // the sixteenth, two code points
  for (int i = 0; i < 100; ++i) type("abcdefghijklmno");
  key(SDLK_RETURN);
  EXPECT_EQ(at("Canvas/ProfileP/NameField/Input").get<Text>()->text(), "abcdefghijklmno👍🏽");
  click("Canvas/ProfileP/Save");
  EXPECT_EQ(settings().getString("name"), "abcdefghijklmno👍🏽");
}

TEST_F(MenusWindow, SettingsExplainTheSchemesOnceAndMarkTheChosenOne) {
  create();
  if (!game) return;
  open(scenes::kMainMenu);
  click("Canvas/Main/Buttons/Settings");
  ASSERT_TRUE(shown("Canvas/SettingP/Help")) << "the first time";
  click("Canvas/SettingP/Close");
  EXPECT_TRUE(shown("Canvas/SettingP")) << "Done is under the card";
  key(SDLK_ESCAPE);
  EXPECT_FALSE(shown("Canvas/SettingP/Help"));
  click("Canvas/SettingP/Schemes/Steering");
  EXPECT_TRUE(at("Canvas/SettingP/Schemes/Steering").get<Button>()->selected);
  EXPECT_FALSE(at("Canvas/SettingP/Schemes/Touch").get<Button>()->selected);
  EXPECT_EQ(settings().getInt("MobileControl"), 1);
  click("Canvas/SettingP/Traffic/None");
  EXPECT_EQ(settings().getInt("Traffic", -1), 0) << "free drive with no traffic";
  EXPECT_TRUE(at("Canvas/SettingP/Traffic/None").get<Button>()->selected);
  key(SDLK_ESCAPE);
  EXPECT_FALSE(shown("Canvas/SettingP"));
  click("Canvas/Main/Buttons/Settings");
  EXPECT_FALSE(shown("Canvas/SettingP/Help")) << "not again by itself";
  click("Canvas/SettingP/HelpButton");
  EXPECT_TRUE(shown("Canvas/SettingP/Help")) << "but from the ? button";
}

// A store left by a hand edit (rows with NULLs) or by a newer game: the game starts on what it
// can read and says so in one line; a newer file is played but never written over.
TEST_F(MenusWindow, AStoreWithUnreadableRowsOrFromANewerGameStartsOnItsProgress) {
  const std::string file = testing::TempDir() + "kovel-menus-odd-store.db";
  for (bool newer : {false, true}) {
    SCOPED_TRACE(newer ? "a newer game's file" : "a hand-edited file");
    std::remove(file.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql =
        "CREATE TABLE settings (key, kind, value);"
        "INSERT INTO settings VALUES ('name','s','Sam'), (NULL,'i',1), ('levels0',NULL,1), ('pic','s',NULL);";
    if (newer) sql += "PRAGMA user_version = 2;";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    create(file);
    if (!game) return;
    int said = 0;
    for (auto& e : game->log().errors()) said += e.find("stored settings " + file) != std::string::npos;
    EXPECT_EQ(said, 1) << "one line";
    open(scenes::kMainMenu);
    EXPECT_EQ(at("Canvas/Main/Card/Name").get<Text>()->text(), "Sam") << "the readable rows are used";
    click("Canvas/Main/Buttons/Profile");
    click("Canvas/ProfileP/Pictures/Image3");
    click("Canvas/ProfileP/Save");
    EXPECT_EQ(settings().getString("pic"), "image3") << "chosen for this run";
    game.reset();

    std::string problem;
    auto after = SqliteSettings::open(file, problem);
    EXPECT_EQ(after->getString("name"), "Sam");
    EXPECT_EQ(after->getString("pic"), newer ? "" : "image3") << "a newer file is not written over";
  }
}

}  // namespace
}  // namespace kovel
