#pragma once
// A real game on Mesa's software renderer with no display, over inline scenes: for the pixel
// and pointer tests. Skips when no GL ES 3 context can be made.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Game.h"
#include "platform/TestWorld.h"
#include "platform/World.h"

namespace kovel::test {

struct GameFixture {
  explicit GameFixture(const ScriptRegistry& r) : scenes(r) {}
  InlineScenes scenes;
  std::unique_ptr<Game> game;
  std::string skipReason;

  // Opens a w x h window on `json`. False (with skipReason) when there is no GL ES 3 context.
  bool open(const std::string& json, int w = 320, int h = 180) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    scenes.texts["t"] = json;
    GameSetup s;
    s.options.width = w;
    s.options.height = h;
    s.options.firstScene = "t";
    s.options.settingsPath = ":memory:";
    s.options.assetsDir = KOVEL_ASSETS_DIR;
    s.scenes = &scenes;
    s.sound = false;
    s.echoLog = false;
    std::string error;
    game = Game::create(s, error);
    if (!game) {
      skipReason = "no OpenGL ES 3 context on the offscreen driver: " + error;
      return false;
    }
    return game->openFirstScene();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->frame(1.0 / 60.0);
  }
  // RGBA of the pixel at (x, y) from the top-left corner of the next drawn frame's picture.
  struct Rgb {
    int r, g, b;
  };
  Rgb pixel(int x, int y) const {
    const auto& px = game->captured();
    std::size_t i = (static_cast<std::size_t>(y) * game->width() + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  void capture() {
    game->captureNextFrame();
    frames(1);
  }
  // Window coordinates (pixels from the top-left corner).
  static void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
};

}  // namespace kovel::test

#define KOVEL_OPEN_OR_SKIP(fixture, ...)                              \
  do {                                                               \
    bool opened_ = (fixture).open(__VA_ARGS__);                      \
    if (!(fixture).game) GTEST_SKIP() << (fixture).skipReason;        \
    ASSERT_TRUE(opened_) << "the inline scene did not open";         \
  } while (0)
