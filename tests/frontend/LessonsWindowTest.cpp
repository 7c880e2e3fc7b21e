// The lessons as a player meets them in the real offscreen window, through SDL events: a tile
// of level selection opens its lesson with the caption, the card's rule and its own badge; the
// sign and signal pictures leave the road ahead in view, on a desktop and a phone-sized window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "driving/LevelState.h"
#include "app/Game.h"
#include "engine/GameFixture.h"
#include "platform/UiDriveControls.h"
#include "platform/Settings.h"
#include "platform/UiScreen.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

// Runs the whole game frame by frame and checks what its widgets say and where they are drawn. A
// test calls create() to build the game at a window size and open a scene, and skips when no game
// can be made. click() then turns a widget's laid-out box into mouse events that the next frames
// consume, and text(), visible() and box() read the outcome back by object path. The size kept by
// create() serves both the layout and the pixel comparison. LevelNO is a global that outlives the
// game, so it goes back to 0 after each test.
struct LessonsWindow : ::testing::Test {
  std::unique_ptr<Game> game;
  int w = 640, h = 360;

  void TearDown() override { LevelNO = 0; }
  // False means only that no game could be made, which the callers turn into a skip. A first scene
  // that fails to open is a test failure, though true still comes back. Two frames run before
  // returning, so callers meet a scene that has already been stepped.
  bool create(int width, int height, const char* firstScene, int level = -1) {
    w = width;
    h = height;
    GameSetup s = test::shippedGame(w, h);
    s.options.firstScene = firstScene;
    s.options.level = level;
    std::string error;
    game = Game::create(s, error);
    if (!game) return false;
    EXPECT_TRUE(game->openFirstScene());
    frames(2);
    return true;
  }
  World& world() { return game->world(); }
  // The ASSERT leaves this helper alone, not the test that called it: the remaining frames are
  // dropped, the failure is recorded, and the caller carries on.
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(game->frame(dt)) << "the game asked to end";
  }
  // Waiting in long frames keeps the software renderer's share small.
  void waitFrame() { frames(1, 1.0 / 15); }
  // Throws on a missing object, so a mistyped path fails with its name in the message. Where
  // absence is a valid answer, as while waiting for a scene, the tests call world().find()
  // instead.
  Object& at(const std::string& path) {
    Object* o = world().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Shown, with every parent shown.
  bool visible(const std::string& path) {
    // The walk begins at the object itself and ends past the root, so one hidden ancestor is
    // enough for false.
    for (Object* o = &at(path); o; o = o->parent())
      if (!o->shown()) return false;
    return true;
  }
  std::string text(const std::string& path) { return at(path).get<Text>()->text(); }
  // Where the object's widget is drawn, window pixels from the top-left corner.
  SDL_Rect box(const std::string& path) {
    // Laid out afresh on each call, so the answer follows what the world shows now. An object
    // without a box gives an empty rectangle, which is why callers test the width against 0.
    UiScreen screen;
    screen.layout(world(), w, h);
    const UiScreen::Box* b = screen.boxOf(at(path).id());
    if (!b) return {0, 0, 0, 0};
    const float s = screen.canvas().scale;
    // Canvas y grows upwards from the bottom, window y downwards from the top, so the upper edge
    // is what gets subtracted. With a window height of 360, scale 0.5, y 100 and height 40, the
    // top is 360 - 140 * 0.5 = 290 and the height 20.
    return {int(b->rect.x * s), h - int((b->rect.y + b->rect.h) * s), int(b->rect.w * s), int(b->rect.h * s)};
  }
  void click(const std::string& path) {
    SDL_Rect r = box(path);
    // Without this stop an object with no box would be clicked at 0,0, the window's corner.
    ASSERT_GT(r.w, 0) << path << " is not on screen";
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = r.x + r.w / 2;
      e.button.y = r.y + r.h / 2;
      SDL_PushEvent(&e);
      // A frame after each event puts the press and the release in separate frames.
      frames(1);
    }
  }
  std::vector<unsigned char> capture() {
    // The request has to come before the frame it is to record.
    game->captureNextFrame();
    frames(1);
    return game->captured();
  }
};

TEST_F(LessonsWindow, TheFirstTileShowsTheCaptionDuringTheIntroAndTheRuleOnTheCard) {
  LevelNO = -1;
  if (!create(640, 360, scenes::kLevelSelection)) GTEST_SKIP() << "no OpenGL ES 3 context";
  click("Canvas/levelpanel/Level1");
  // At most 90 frames of a fifteenth of a second, six game seconds, for the lesson to replace
  // level selection; the Captions object marks its arrival.
  for (int i = 0; i < 6 * 15 && !world().find("Captions"); ++i) waitFrame();
  ASSERT_NE(world().find("Captions"), nullptr) << "the lesson did not open";
  // Half a second at the default step: the lesson has settled, but its intro is still running.
  frames(30);
  EXPECT_TRUE(visible("Captions/Caption0")) << "the caption stands while the intro drives";
  EXPECT_GT(box("Captions/Caption0/Text").w, 0);
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the prefix.
  EXPECT_EQ(text("Captions/Caption0/Text").rfind("Watch:", 0), 0u) << text("Captions/Caption0/Text");
  EXPECT_FALSE(visible("Panels/EngineLayer/Instruction1"));

  std::string spoken;  // the voice's caption, as the line showed it
  // The voice line is sampled in every waiting frame and the last text seen is kept, since it need
  // not still be up when the card appears. If it is never drawn, spoken stays empty and the
  // comparison fails.
  for (int i = 0; i < 10 * 15 && !visible("Panels/EngineLayer/Instruction1"); ++i) {
    waitFrame();
    if (visible("Captions/Voice") && box("Captions/Voice/Text").w > 0) spoken = text("Captions/Voice/Text");
  }
  EXPECT_EQ(spoken, "Wrong side! Keep to your lane.") << "the intro's warning is captioned as it is spoken";
  ASSERT_TRUE(visible("Panels/EngineLayer/Instruction1")) << "the card comes after the intro";
  EXPECT_FALSE(visible("Captions/Caption0")) << "the card takes over from the caption";
  EXPECT_EQ(text("Panels/EngineLayer/Instruction1/Hint").rfind("Rule:", 0), 0u);
  EXPECT_NE(text("Panels/EngineLayer/Instruction1/Body").find("double line"), std::string::npos)
      << "the card speaks of the double line the road has";
  click("Panels/EngineLayer/Instruction1/Ok");
  EXPECT_FALSE(visible("Panels/EngineLayer/Instruction1"));
}

TEST_F(LessonsWindow, TileElevenOpensItsOwnBadgeCardAndCaption) {
  // Neither 0 nor 10, so the 10 checked below has to come from the click.
  LevelNO = -1;
  if (!create(640, 360, scenes::kLevelSelection)) GTEST_SKIP() << "no OpenGL ES 3 context";
  world().settings().setInt("levels9", 1);  // lesson 10 finished: tile 11 open
  // Opened a second time so that the unlock pass runs with the key in place.
  ASSERT_TRUE(world().openScene(scenes::kLevelSelection));
  frames(2);
  click("Canvas/levelpanel/Level11");
  for (int i = 0; i < 6 * 15 && !world().find("Captions"); ++i) waitFrame();
  ASSERT_NE(world().find("Captions"), nullptr) << "the lesson did not open";
  frames(2);
  // LevelNO and the captions count from 0, while tiles, badges and cards count from 1: tile 11
  // gives LevelNO 10, Caption10 and Instruction11.
  EXPECT_EQ(LevelNO, 10);
  ASSERT_TRUE(visible("HUD/LevelImage11"));
  EXPECT_EQ(at("HUD/LevelImage11").get<Image>()->picture, "level_11.png") << "the badge says 11, not 1";
  EXPECT_FALSE(visible("HUD/LevelImage1"));
  EXPECT_GT(box("HUD/LevelImage11").w, 0);
  ASSERT_TRUE(visible("Panels/EngineLayer/Instruction11"));
  EXPECT_EQ(text("Panels/EngineLayer/Instruction11/Title"), "LEVEL 11");
  EXPECT_EQ(text("Panels/EngineLayer/Instruction11/New").rfind("New:", 0), 0u);
  EXPECT_EQ(text("Panels/EngineLayer/Instruction11/Hint").rfind("Rule:", 0), 0u);
  EXPECT_TRUE(visible("Captions/Caption10"));
  SDL_Rect card = box("Panels/EngineLayer/Instruction11"), start = box("Panels/EngineLayer/EngineButton");
  EXPECT_FALSE(SDL_HasIntersection(&card, &start)) << "the card leaves START ENGINE free";
  click("Panels/EngineLayer/EngineButton");
  EXPECT_FALSE(visible("Panels/EngineLayer/Instruction11"));
  EXPECT_FALSE(visible("Captions/Caption10"));
}

TEST_F(LessonsWindow, TheLightFaceIsChosenInTheSettingsStoredAndShownChosenNextTime) {
  if (!create(640, 360, scenes::kMainMenu)) GTEST_SKIP() << "no OpenGL ES 3 context";
  click("Canvas/Main/Buttons/Settings");
  // Clicked only when it is up, because click() fails on a widget that has no box.
  if (visible("Canvas/SettingP/Help")) click("Canvas/SettingP/Help/GotIt");
  const std::string row = "Canvas/SettingP/LightFaces/";
  EXPECT_TRUE(at(row + "Standard").get<Button>()->selected) << "standard until the player chooses";
  click(row + "HighContrast");
  EXPECT_EQ(world().settings().getInt("HighContrastLights"), 1);
  EXPECT_TRUE(at(row + "HighContrast").get<Button>()->selected);
  EXPECT_FALSE(at(row + "Standard").get<Button>()->selected);

  // Opening the menu again builds its buttons anew, so the selection seen next can come only from
  // the stored setting.
  ASSERT_TRUE(world().openScene(scenes::kMainMenu));
  frames(2);
  click("Canvas/Main/Buttons/Settings");
  EXPECT_TRUE(at(row + "HighContrast").get<Button>()->selected) << "the stored choice comes back";
  click(row + "Standard");
  EXPECT_EQ(world().settings().getInt("HighContrastLights"), 0);
}

// Every sign and signal picture, on a desktop window and a phone held sideways: drawn in full
// inside the window, at a size that reads, clear of the centre third (where the junction ahead
// is) and of the controls and readouts; the frame's centre third is the same pixels with the
// picture as without it.
TEST_F(LessonsWindow, PromptPicturesLeaveTheRoadAheadInView) {
  for (SDL_Point size : {SDL_Point{1280, 720}, SDL_Point{800, 360}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    if (!create(size.x, size.y, scenes::kGameplay, 12)) GTEST_SKIP() << "no OpenGL ES 3 context";
    click("Panels/EngineLayer/EngineButton");
    frames(2);
    world().setTimeScale(0);  // a still picture: only the prompt changes between captures
    frames(2);
    // The reference for every picture below, so it is taken once time stands still.
    const std::vector<unsigned char> before = capture();

    std::vector<SDL_Rect> others;
    for (const char* p : {"HUD/Speedometer", "HUD/Healthbar", "DriveCanvas/ControllerButtons/Pause",
                          "DriveCanvas/ControllerButtons/Brake", "DriveCanvas/ControllerButtons/Schemes/Touch",
                          "DriveCanvas/ControllerButtons/Schemes/Steering", "DriveCanvas/ControllerButtons/Schemes/Tilt",
                          "HUD/Radar"})
      others.push_back(box(p));
    // Control areas come straight from the layout function, so both schemes are covered whichever
    // one the game has set.
    for (ControlScheme scheme : {ControlScheme::TouchButtons, ControlScheme::SteeringWheel}) {
      Rect controls[UiDriveControls::kControls];
      const CanvasScale c = canvasScale(w, h);
      UiDriveControls::layout(scheme, c, controls);
      for (const Rect& r : controls)
        if (r.w > 0)
          others.push_back({int(r.x * c.scale), h - int((r.y + r.h) * c.scale), int(r.w * c.scale), int(r.h * c.scale)});
    }

    // The centre third includes thirdFrom and excludes thirdTo: x 426 to 852 in a 1280 window, 266
    // to 532 in an 800 one.
    const int thirdFrom = w / 3, thirdTo = 2 * w / 3;
    for (const auto& picture : at("Prompts").children()) {
      Object* prompt = picture.get();
      const std::string path = prompt->path();
      SCOPED_TRACE(path);
      // Shown by hand and hidden again after its capture, so each picture is compared alone
      // against the same reference.
      prompt->show();
      const SDL_Rect r = box(path);
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h) << "inside the window";
      EXPECT_GE(r.h, h / 5) << "a fifth of the window's height at least, to read on a phone";
      EXPECT_TRUE(r.x + r.w <= thirdFrom || r.x >= thirdTo) << "from x " << r.x << " to " << r.x + r.w;
      for (const SDL_Rect& o : others)
        EXPECT_FALSE(o.w > 0 && SDL_HasIntersection(&r, &o))
            << "covers the control or readout at " << o.x << "," << o.y << " " << o.w << "x" << o.h;

      const std::vector<unsigned char> after = capture();
      prompt->hide();
      int centreChanged = 0, pictureChanged = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Four bytes a pixel, of which the first three are compared. In an 800 wide window, x 10
          // in row 2 starts at (1600 + 10) * 4 = 6440.
          std::size_t i = (std::size_t(y) * w + x) * 4;  // rows from the top
          bool changed = before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2];
          if (!changed) continue;
          if (x >= thirdFrom && x < thirdTo) ++centreChanged;
          if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) ++pictureChanged;
        }
      EXPECT_EQ(centreChanged, 0) << "pixels of the centre third drawn over";
      // A tenth is enough, as pixels that match the road behind do not count as changed: a 144 by
      // 144 box needs more than 2073.
      EXPECT_GT(pictureChanged, r.w * r.h / 10) << "the picture is drawn where it is laid out";
    }
    // Ends this game before create() builds the next; assigning over it would have both alive at
    // once.
    game.reset();
  }
}

}  // namespace
}  // namespace kovel
