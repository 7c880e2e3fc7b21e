// The pointer and keyboard as a player uses them, through SDL events: a click presses a button,
// a drag moves a slider, typing fills a text field.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

int gHits = 0;
int gChanges = 0;

class Counter : public Script {
 public:
  static constexpr const char* kTypeName = "Counter";
  void Hit() { ++gHits; }
  void Changed() { ++gChanges; }
};

// A 1280x720 window, so reference pixels and window pixels agree (y down for SDL).
const char* kScene = R"({"objects": [
  {"name": "Logic", "scripts": [{"type": "Counter"}]},
  {"name": "Ui", "canvas": {}, "children": [
    {"name": "Go", "button": {"rect": {"offset": [0, 200], "size": [200, 80]}, "label": "Go",
                              "onPress": {"target": "Logic", "call": "Counter.Hit"}}},
    {"name": "Locked", "button": {"rect": {"offset": [300, 200], "size": [200, 80]}, "pressable": false,
                                  "onPress": {"target": "Logic", "call": "Counter.Hit"}}},
    {"name": "Volume", "slider": {"rect": {"offset": [0, 0], "size": [400, 40]}, "min": 0, "max": 10, "value": 0,
                                  "onChange": {"target": "Logic", "call": "Counter.Changed"}}},
    {"name": "Name", "text": {"rect": {"offset": [0, -200], "size": [400, 60]}, "text": "", "editable": true}},
    {"name": "Cover", "image": {"rect": {"offset": [-400, 200], "size": [200, 200]}}, "children": [
      {"name": "Under", "button": {"rect": {"size": [100, 60]}, "label": "Under",
                                   "onPress": {"target": "Logic", "call": "Counter.Hit"}}}]}
  ]}]})";

struct UiInput : ::testing::Test {
  ScriptRegistry reg;
  std::unique_ptr<test::GameFixture> f;
  void SetUp() override {
    gHits = gChanges = 0;
    reg.add<Counter>("Counter").op("Hit", &Counter::Hit).op("Changed", &Counter::Changed);
    f = std::make_unique<test::GameFixture>(reg);
  }
  void click(int x, int y, int upX, int upY) {
    test::GameFixture::mouse(SDL_MOUSEBUTTONDOWN, x, y);
    f->frames(1);
    test::GameFixture::mouse(SDL_MOUSEBUTTONUP, upX, upY);
    f->frames(1);
  }
};

TEST_F(UiInput, ClickPressesAButtonOnlyWhenReleasedOverItAndPressable) {
  KOVEL_OPEN_OR_SKIP(*f, kScene, 1280, 720);
  f->frames(1);  // lays the canvas out
  // "Go" is centred at (640, 360 - 200) in window pixels.
  click(640, 160, 650, 170);
  EXPECT_EQ(gHits, 1);
  click(640, 160, 640, 400);  // dragged off before release
  EXPECT_EQ(gHits, 1);
  click(940, 160, 940, 160);  // not pressable
  EXPECT_EQ(gHits, 1);
  // A label or picture on the button passes the click to it; a picture over a button stops it.
  click(240, 160, 240, 160);
  EXPECT_EQ(gHits, 2) << "the child button of an image takes the click";
  click(240 - 80, 160 - 80, 240 - 80, 160 - 80);
  EXPECT_EQ(gHits, 2) << "the image alone is not a button";
  // The world sees the pointer as the scripts read it.
  test::GameFixture::mouse(SDL_MOUSEBUTTONDOWN, 100, 700);
  f->frames(1);
  // World::frame ended that frame's edges; the hold and the position remain.
  EXPECT_TRUE(f->game->world().input().pointerHeld);
  EXPECT_NEAR(f->game->world().input().pointerX, 100, 1);
  EXPECT_NEAR(f->game->world().input().pointerY, 20, 1) << "canvas y grows upwards";
}

TEST_F(UiInput, DragMovesTheSlider) {
  KOVEL_OPEN_OR_SKIP(*f, kScene, 1280, 720);
  f->frames(1);
  auto* s = f->game->world().find("Ui/Volume")->get<Slider>();
  test::GameFixture::mouse(SDL_MOUSEBUTTONDOWN, 640 - 200, 360);
  f->frames(1);
  EXPECT_NEAR(s->value(), 0, 0.01);
  test::GameFixture::mouse(SDL_MOUSEMOTION, 640 + 90, 380);
  f->frames(1);
  test::GameFixture::mouse(SDL_MOUSEBUTTONUP, 640 + 90, 380);
  f->frames(1);
  // The knob's travel is the rect less one knob (36 px): 90 px right of the centre is 0.75.
  EXPECT_NEAR(s->value(), 7.5, 0.3);
  EXPECT_GE(gChanges, 1);
  int changes = gChanges;
  test::GameFixture::mouse(SDL_MOUSEMOTION, 640 + 190, 380);  // released: no more change
  f->frames(1);
  EXPECT_EQ(gChanges, changes);
}

TEST_F(UiInput, TypingFillsAFocusedFieldAndEnterCommits) {
  KOVEL_OPEN_OR_SKIP(*f, kScene, 1280, 720);
  f->frames(1);
  click(640, 560, 640, 560);
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Anaš");
  push(text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  push(key);
  f->frames(1);
  auto* t = f->game->world().find("Ui/Name")->get<Text>();
  EXPECT_EQ(t->text(), "") << "nothing is committed while typing";
  key.key.keysym.sym = SDLK_RETURN;
  push(key);
  f->frames(1);
  EXPECT_EQ(t->text(), "Ana") << "the backspace took the whole two-byte letter";
}

// The caret of the field being typed into blinks by time, on for 0.6 s of every second, at any
// frame rate.
class CaretBlink : public UiInput, public ::testing::WithParamInterface<int> {};

TEST_P(CaretBlink, IsOnAndOffAtTheSameMomentsWhateverTheFrameRate) {
  KOVEL_OPEN_OR_SKIP(*f, kScene, 1280, 720);
  f->frames(1);
  click(640, 560, 640, 560);
  const double dt = 1.0 / GetParam();
  double t = 0;  // s since the field took the keyboard
  // Whether the caret (2 px right of the empty field's centre) is drawn at `when`.
  auto caretAt = [&](double when) {
    for (; t + dt < when; t += dt) f->game->frame(dt);
    f->game->captureNextFrame();
    f->game->frame(dt);
    t += dt;
    return f->pixel(642, 560).r < 128;
  };
  EXPECT_TRUE(caretAt(0.3));
  EXPECT_FALSE(caretAt(0.8));
  EXPECT_TRUE(caretAt(1.3));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CaretBlink, ::testing::Values(30, 144));

// Three buttons in a column and a cancel button; the drive's controls canvas when `drive` is set.
std::string focusScene(bool drive) {
  std::string s = R"({"objects": [
  {"name": "Logic", "scripts": [{"type": "Counter"}]},
  {"name": "Ui", "canvas": {}, "children": [
    {"name": "A", "button": {"rect": {"offset": [0, 200], "size": [200, 80]}, "onPress": {"target": "Logic", "call": "Counter.Changed"}}},
    {"name": "B", "button": {"rect": {"offset": [0, 0], "size": [200, 80]}, "onPress": {"target": "Logic", "call": "Counter.Hit"}}},
    {"name": "Close", "button": {"rect": {"offset": [0, -200], "size": [200, 80]}, "cancel": true,
                                 "onPress": {"target": "Logic", "call": "Counter.Changed"}}}]})";
  if (drive) s += R"(, {"name": "Drive", "canvas": {}, "driveControls": {}})";
  return s + "]}";
}

void key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  SDL_PushEvent(&e);
}

void pad(SDL_GameControllerButton b) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(b);
  SDL_PushEvent(&e);
}

TEST_F(UiInput, KeysAndTheGamepadMoveTheFocusPressAndCancel) {
  KOVEL_OPEN_OR_SKIP(*f, focusScene(false), 1280, 720);
  f->frames(2);
  key(SDLK_DOWN);
  f->frames(1);
  key(SDLK_RETURN);
  f->frames(1);
  EXPECT_EQ(gHits, 1) << "Down from the first button, then Enter, pressed B";
  EXPECT_EQ(gChanges, 0);
  pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
  f->frames(1);
  pad(SDL_CONTROLLER_BUTTON_A);
  f->frames(1);
  EXPECT_EQ(gChanges, 1) << "d-pad up, then A, pressed A";
  key(SDLK_ESCAPE);
  f->frames(1);
  pad(SDL_CONTROLLER_BUTTON_B);
  f->frames(1);
  pad(SDL_CONTROLLER_BUTTON_START);
  f->frames(1);
  EXPECT_EQ(gChanges, 4) << "Escape, B and Start each pressed the cancel button";
  EXPECT_EQ(gHits, 1);
}

TEST_F(UiInput, WhileDrivingTheArrowsAndPadButtonsDriveAndOnlyEscapeAndStartCancel) {
  KOVEL_OPEN_OR_SKIP(*f, focusScene(true), 1280, 720);
  f->frames(2);
  key(SDLK_DOWN);
  key(SDLK_RETURN);
  pad(SDL_CONTROLLER_BUTTON_A);
  pad(SDL_CONTROLLER_BUTTON_B);
  f->frames(1);
  EXPECT_EQ(gHits + gChanges, 0) << "arrows, A and B belong to the car";
  key(SDLK_ESCAPE);
  f->frames(1);
  EXPECT_EQ(gChanges, 1) << "Escape still pauses";
}

}  // namespace
}  // namespace kovel
