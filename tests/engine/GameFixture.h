#pragma once
// A real game on Mesa's software renderer with no display, over inline scenes: for the pixel
// and pointer tests. Skips when no GL ES 3 context can be made.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Game.h"
#include "platform/TestWorld.h"
#include "platform/World.h"

namespace kovel::test {

// The game on its own scene files in a small offscreen window, with nothing stored and no sound.
inline GameSetup shippedGame(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The offscreen window need not have the input focus, without which SDL drops pad input.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  GameSetup s;
  s.options.scenesDir = std::string(KOVEL_ASSETS_DIR) + "/scenes";
  s.options.assetsDir = KOVEL_ASSETS_DIR;
  s.options.settingsPath = ":memory:";
  s.options.width = width;
  s.options.height = height;
  s.sound = false;
  s.echoLog = false;
  return s;
}

// A joystick plugged in for the test, through SDL's virtual joystick, unplugged at the end.
class VirtualStick {
 public:
  explicit VirtualStick(const SDL_VirtualJoystickDesc& desc) {
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) stick_ = SDL_JoystickOpen(index);
  }
  ~VirtualStick() {
    if (!stick_) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
    SDL_JoystickClose(stick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  VirtualStick(const VirtualStick&) = delete;
  VirtualStick& operator=(const VirtualStick&) = delete;
  explicit operator bool() const { return stick_ != nullptr; }
  SDL_Joystick* stick() const { return stick_; }
  std::string guid() const {
    char text[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick_), text, sizeof text);
    return text;
  }

 protected:
  SDL_Joystick* stick_ = nullptr;
};

// A gamepad SDL knows, with every button and axis of one.
class TestPad : public VirtualStick {
 public:
  TestPad() : VirtualStick(describe()) {
    if (!stick_) return;
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick_, b, down); }
  void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, a, value); }
  // A trigger's axis runs over the whole range: released is its lowest value, not 0.
  void throttle(bool full) {
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, full ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
  }

 private:
  static SDL_VirtualJoystickDesc describe() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    return desc;
  }
};

struct GameFixture {
  explicit GameFixture(const ScriptRegistry& r) : scenes(r) {}
  InlineScenes scenes;
  std::unique_ptr<Game> game;
  std::string skipReason;
  float worldScale = 1;  // the world's resolution scale the game is made with (0: chosen each frame)
  double frameBudget = 0.013;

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
    s.worldScale = worldScale;
    s.frameBudget = frameBudget;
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
