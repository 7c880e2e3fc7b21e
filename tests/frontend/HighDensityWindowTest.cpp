// A high-density screen: the window is drawn in twice as many pixels as it has units, and SDL gives
// mouse positions in units and touches as fractions of the window. Clicks and touches land on the
// widget drawn under them. The offscreen driver has no such screen: the window is told to report
// two pixels per unit, and the events are given as SDL would give them on one.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driving/LevelState.h"
#include "app/Game.h"
#include "engine/GameFixture.h"
#include "platform/UiScreen.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr int kWidth = 640, kHeight = 360, kPixelsPerUnit = 2;

struct HighDensityWindow : ::testing::Test {
  std::unique_ptr<Game> game;
  bool start() {
    GameSetup s = test::shippedGame(kWidth, kHeight);
    s.options.firstScene = scenes::kMainMenu;
    s.pixelsPerWindowUnit = kPixelsPerUnit;
    std::string error;
    game = Game::create(s, error);
    if (!game) return false;
    game->world().settings().setString("Language", "en");
    EXPECT_TRUE(game->openFirstScene());
    frames(3);
    return true;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
  }
  Object& at(const std::string& path) {
    Object* o = game->world().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Where `path` is drawn: drawable pixels from the top-left corner.
  Vec2 drawnAt(const std::string& path) {
    UiScreen screen;
    screen.layout(game->world(), game->width(), kHeight);
    Vec2 c = screen.centreOf(at(path).id());
    float s = screen.canvas().scale;
    return {c.x * s, kHeight - c.y * s};
  }
  // A click as SDL gives it: in window units.
  void click(const std::string& path) {
    Vec2 p = drawnAt(path);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      test::GameFixture::mouse(type, static_cast<int>(p.x / kPixelsPerUnit), static_cast<int>(p.y / kPixelsPerUnit));
      frames(1);
    }
    frames(1);
  }
  // A tap as SDL gives it: fractions of the window.
  void tap(const std::string& path) {
    Vec2 p = drawnAt(path);
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.fingerId = 1;
      e.tfinger.x = p.x / static_cast<float>(game->width());
      e.tfinger.y = p.y / static_cast<float>(kHeight);
      SDL_PushEvent(&e);
      frames(1);
    }
    frames(1);
  }
};

TEST_F(HighDensityWindow, ClicksAndTapsLandOnTheWidgetDrawnUnderThem) {
  if (!start()) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
  ASSERT_EQ(game->width(), kWidth) << "drawn in the window's full pixels";
  // Settings is low on the menu's right: a click read as pixels would land up and left of it.
  click("Canvas/Main/Buttons/Settings");
  frames(60);
  ASSERT_TRUE(at("Canvas/SettingP").shown()) << "the click opened the settings";
  if (at("Canvas/SettingP/Help").shown()) click("Canvas/SettingP/Help/GotIt");
  frames(30);
  tap("Canvas/SettingP/Close");
  frames(60);
  EXPECT_FALSE(at("Canvas/SettingP").shown()) << "the tap on Done closed them";
  click("Canvas/Main/Buttons/Profile");
  frames(60);
  EXPECT_TRUE(at("Canvas/ProfileP").shown()) << "the click opened the profile";
}

}  // namespace
}  // namespace kovel
