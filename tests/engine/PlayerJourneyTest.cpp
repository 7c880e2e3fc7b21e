// The game played as a person plays it, through SDL events only, on the real scenes and the real
// physics in the offscreen window: from the splash, Play, lesson 1's tile, START ENGINE, a drive
// to the finish with a pause on the way, Home, the exit question; then lesson 2's tile is open.
// Once with the mouse alone, once with the keyboard alone, once with a gamepad alone. The
// "player" reads the screen as laid out (where a button is drawn, where the focus ring is) and
// the car's place, as a person looking at the screen would; every action is an SDL event.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "GameFixture.h"
#include "app/Game.h"
#include "platform/HouseAds.h"
#include "engine/Screenshot.h"
#include "platform/UiDriveControls.h"
#include "platform/UiScreen.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr int kW = 480, kH = 270;

void push(SDL_Event e) { SDL_PushEvent(&e); }

void key(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
  push(e);
}

// A mouse event at a point of the canvas (reference pixels, y up).
void mouse(Uint32 type, Vec2 canvas, float scale) {
  test::GameFixture::mouse(type, static_cast<int>(std::lround(canvas.x * scale)),
                           static_cast<int>(std::lround(kH - canvas.y * scale)));
}

// What the driver wants this frame.
struct Drive {
  bool gas = false, brake = false;
  int steer = 0;  // -1 left, +1 right
  bool operator==(const Drive&) const = default;
};

// A player's hands on one kind of device.
class Hands {
 public:
  virtual ~Hands() = default;
  // Presses the button at `path` as this device does; false if it could not.
  virtual bool press(Game& g, const std::string& path) = 0;
  // Pause, or resume from the pause panel.
  virtual bool pauseOrResume(Game& g, bool resume) = 0;
  // In the main menu: the exit question, and away from it again.
  virtual void escape(Game& g) = 0;
  virtual void drive(Game& g, const Drive& d) = 0;
  // Closes a full-screen advert card, as a person in front of one would.
  virtual void closeCard(Game& g) = 0;
  std::function<void(int)> frames;
};

Object* at(Game& g, const std::string& path) { return g.world().find(path); }

class MouseHands : public Hands {
 public:
  bool press(Game& g, const std::string& path) override {
    Object* o = at(g, path);
    if (!o) return false;
    std::string why;
    if (!g.screen().reachable(g.world(), *o, why)) {
      ADD_FAILURE() << why;
      return false;
    }
    click(g, g.screen().centreOf(o->id()));
    return true;
  }
  void click(Game& g, Vec2 c) {
    float s = g.screen().canvas().scale;
    mouse(SDL_MOUSEMOTION, c, s);
    mouse(SDL_MOUSEBUTTONDOWN, c, s);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, c, s);
    frames(1);
  }
  bool pauseOrResume(Game& g, bool resume) override {
    return press(g, resume ? "PauseScreen/PausePanel/Resume" : "DriveCanvas/ControllerButtons/Pause");
  }
  void escape(Game& g) override {
    press(g, at(g, "Canvas/ExitP")->shown() ? "Canvas/ExitP/Box/No" : "Canvas/Main/Buttons/Exit");
  }
  void closeCard(Game& g) override { click(g, HouseAds::closeRect(g.screen().canvas()).centre()); }
  // One pointer: it holds the arrow while the car must turn, else the pedal it needs.
  void drive(Game& g, const Drive& d) override {
    Rect r[UiDriveControls::kControls];
    UiDriveControls::layout(g.world().controlScheme(), g.screen().canvas(), r);
    int want = d.steer < 0 ? UiDriveControls::Left : d.steer > 0 ? UiDriveControls::Right
               : d.gas     ? UiDriveControls::Gas
               : d.brake   ? UiDriveControls::Brake
                           : -1;
    if (want == held_) return;
    float s = g.screen().canvas().scale;
    if (held_ >= 0) mouse(SDL_MOUSEBUTTONUP, r[held_].centre(), s);
    if (want >= 0) mouse(SDL_MOUSEBUTTONDOWN, r[want].centre(), s);
    held_ = want;
  }

 private:
  int held_ = -1;
};

// Moves the focus ring to a button as a player watching it would, then confirms.
class FocusHands : public Hands {
 public:
  bool press(Game& g, const std::string& path) override {
    Object* target = at(g, path);
    if (!target) return false;
    for (int step = 0; step < 30; ++step) {
      ObjectId f = g.focusedWidget();
      if (f == target->id()) {
        confirm();
        frames(1);
        return true;
      }
      const UiScreen::Box* from = g.screen().boxOf(f);
      const UiScreen::Box* to = g.screen().boxOf(target->id());
      if (!from || !to) {
        ADD_FAILURE() << "no focus ring on screen to move to " << path;
        return false;
      }
      Vec2 d = to->rect.centre() - from->rect.centre();
      if (std::fabs(d.y) > std::fabs(d.x)) move(d.y > 0 ? 0 : 1);
      else move(d.x < 0 ? 2 : 3);
      frames(1);
    }
    ADD_FAILURE() << "the focus never reached " << path;
    return false;
  }
  bool pauseOrResume(Game& g, bool) override {
    cancel();
    frames(1);
    return true;
  }
  void escape(Game& g) override {
    cancel();
    frames(1);
  }
  void closeCard(Game& g) override { escape(g); }

 protected:
  virtual void move(int dir) = 0;  // up, down, left, right
  virtual void confirm() = 0;
  virtual void cancel() = 0;
};

class KeyboardHands : public FocusHands {
 public:
  void drive(Game&, const Drive& d) override {
    set(SDLK_UP, d.gas, now_.gas);
    set(SDLK_SPACE, d.brake, now_.brake);
    bool l = d.steer < 0, r = d.steer > 0, wasL = now_.steer < 0, wasR = now_.steer > 0;
    set(SDLK_LEFT, l, wasL);
    set(SDLK_RIGHT, r, wasR);
    now_ = d;
  }

 protected:
  void move(int dir) override {
    SDL_Keycode k[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    key(k[dir], true);
    key(k[dir], false);
  }
  void confirm() override {
    key(SDLK_RETURN, true);
    key(SDLK_RETURN, false);
  }
  void cancel() override {
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
  }

 private:
  static void set(SDL_Keycode k, bool want, bool was) {
    if (want != was) key(k, want);
  }
  Drive now_;
};

// A virtual gamepad: its buttons and axes go through SDL's joystick and game controller layers.
class GamepadHands : public FocusHands {
 public:
  bool plugged() const { return static_cast<bool>(pad_); }
  void drive(Game&, const Drive& d) override {
    pad_.throttle(d.gas);
    pad_.button(SDL_CONTROLLER_BUTTON_B, d.brake);
    pad_.axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(d.steer * SDL_JOYSTICK_AXIS_MAX));
  }

 protected:
  void tap(SDL_GameControllerButton b) {
    pad_.button(b, true);
    frames(1);
    pad_.button(b, false);
  }
  void move(int dir) override {
    SDL_GameControllerButton b[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                    SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    tap(b[dir]);
  }
  void confirm() override { tap(SDL_CONTROLLER_BUTTON_A); }
  void cancel() override { tap(SDL_CONTROLLER_BUTTON_START); }
  void closeCard(Game& g) override {
    tap(SDL_CONTROLLER_BUTTON_B);
    frames(1);
  }

 private:
  test::TestPad pad_;
};

// Lesson 1's road in its right-hand lane, from the start to past the finish (metres, x and z).
const Vec2 kLesson1Lane[] = {{2, 60}, {1, 70}, {-4, 75.5}, {-12, 76}, {-78, 76}, {-84, 79}, {-86, 86}, {-86, 170}};

struct Journey : ::testing::TestWithParam<const char*> {
  std::unique_ptr<Game> game;
  std::vector<std::string> trace;
  std::unique_ptr<Hands> hands;
  int shots = 0;

  void SetUp() override {
    GameSetup s = test::shippedGame(kW, kH);
    std::string error;
    game = Game::create(s, error);
    if (!game) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver: " << error;
    game->world().setTrace([this](const std::string& line) {
      std::string event = test::traceEvent(line);
      if (event.compare(0, 5, "move ") != 0) trace.push_back(std::move(event));  // the camera's moves drown the rest
    });
    std::string kind = GetParam();
    if (kind == "mouse") hands = std::make_unique<MouseHands>();
    if (kind == "keyboard") hands = std::make_unique<KeyboardHands>();
    if (kind == "gamepad") {
      auto pad = std::make_unique<GamepadHands>();
      if (!pad->plugged()) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
      hands = std::move(pad);
    }
    hands->frames = [this](int n) { frames(n); };
    ASSERT_TRUE(game->openFirstScene());
  }

  // What a failing run leaves to read: the end of the trace and where the car stands.
  void TearDown() override {
    if (!game || !HasFailure()) return;
    std::string tail;
    for (std::size_t i = trace.size() > 40 ? trace.size() - 40 : 0; i < trace.size(); ++i) tail += "  " + trace[i] + "\n";
    if (Object* car = game->world().find("PlayerCar")) {
      Vec3 p = car->position();
      tail += "  car at " + std::to_string(p.x) + ", " + std::to_string(p.z) + "\n";
    }
    ADD_FAILURE() << "trace ends:\n" << tail;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) game->frame(1.0 / 60.0);
  }
  bool saw(const std::string& line) const { return std::find(trace.begin(), trace.end(), line) != trace.end(); }
  // Frames until `done`, at most `seconds` of play.
  bool until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  bool reachable(const std::string& path) {
    Object* o = game->world().find(path);
    std::string why;
    return o && game->screen().reachable(game->world(), *o, why);
  }
  bool pressWhenReachable(const std::string& path, double seconds) {
    if (!until([&] { return reachable(path); }, seconds)) {
      ADD_FAILURE() << path << " never became reachable";
      return false;
    }
    frames(2);  // the focus settles on the new screen
    if (game->ads().interstitialOpen()) {
      hands->closeCard(*game);
      EXPECT_FALSE(game->ads().interstitialOpen()) << "the advert card closes";
    }
    std::size_t mark = trace.size();
    if (!hands->press(*game, path)) return false;
    bool pressed = std::find(trace.begin() + mark, trace.end(), "press " + path) != trace.end();
    EXPECT_TRUE(pressed) << "the trace shows no press of " << path;
    return pressed;
  }
  // A picture that is not one flat colour: something was drawn.
  void expectDrawn(const std::string& what) {
    game->captureNextFrame();
    frames(1);
    const auto& px = game->captured();
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 331)
      colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 20u) << what << ": the screen looks blank";
    std::string err;
    std::string file = testing::TempDir() + "journey-" + GetParam() + "-" + std::to_string(++shots) + ".png";
    game->writeCaptured(file, err);
  }

  // Follows the lane, steering toward a point ahead, at a learner's speed.
  void driveLesson1(double seconds) {
    World& w = game->world();
    Object* car = w.find("PlayerCar");
    ASSERT_NE(car, nullptr);
    std::size_t next = 0;
    Vec3 last = car->position();
    bool paused = false;
    for (int i = 0; i < seconds * 60 && !saw("setting levels0 1"); ++i) {
      Vec3 p = car->position();
      float speed = glm::length(Vec2(p.x - last.x, p.z - last.z)) * 60;
      last = p;
      Vec2 here{p.x, p.z};
      while (next + 1 < std::size(kLesson1Lane) && glm::distance(here, kLesson1Lane[next]) < 7) ++next;
      Vec3 f = car->rotation() * Vec3(0, 0, 1);
      Vec2 fwd = glm::normalize(Vec2(f.x, f.z)), to = glm::normalize(kLesson1Lane[next] - here);
      float side = glm::dot(to, Vec2(fwd.y, -fwd.x));  // + when the point is on the right
      float ahead = glm::dot(to, fwd);
      Drive d;
      d.steer = side > 0.06f ? 1 : side < -0.06f ? -1 : 0;
      float aim = ahead < 0.9f ? 4.5f : 8.0f;
      d.gas = speed < aim;
      d.brake = speed > aim + 3;
      hands->drive(*game, d);
      frames(1);
      // A pause on the way, and back to the drive.
      if (!paused && p.z > 30) {
        paused = true;
        hands->drive(*game, {});
        frames(1);
        ASSERT_TRUE(hands->pauseOrResume(*game, false));
        frames(2);
        ASSERT_EQ(w.timeScale(), 0) << "paused";
        EXPECT_TRUE(w.find("PauseScreen/PausePanel")->shown()) << "the pause panel shows";
        expectDrawn("pause panel");
        ASSERT_TRUE(hands->pauseOrResume(*game, true));
        frames(2);
        ASSERT_EQ(w.timeScale(), 1) << "resumed";
      }
    }
    hands->drive(*game, {});
  }
};

TEST_P(Journey, FromTheSplashToAFinishedLessonAndTheNextTileOpen) {
  World& w = game->world();
  ASSERT_TRUE(until([&] { return w.scene() && w.scene()->name == "Kovel mainmenu 1"; }, 4));
  expectDrawn("main menu");
  ASSERT_TRUE(pressWhenReachable("Canvas/Main/Buttons/Play", 2));
  ASSERT_TRUE(until([&] { return w.scene()->name == "Kovel level selection 1"; }, 5)) << "Play leads to the lessons";
  expectDrawn("level selection");
  ASSERT_TRUE(pressWhenReachable("Canvas/levelpanel/Level1", 2));
  ASSERT_TRUE(until([&] { return w.scene()->name == "Kovel gamePlay 1"; }, 5)) << "the tile leads to the drive";
  const std::string start = "Panels/EngineLayer/Instruction1/Ok";
  ASSERT_TRUE(pressWhenReachable(start, 15)) << "START ENGINE after the intro";
  frames(2);
  EXPECT_FALSE(w.find(start)->shown()) << "START ENGINE goes once the engine runs";
  expectDrawn("the drive");
  driveLesson1(90);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return w.find("EndScreen/Completepanel")->shown(); }, 10)) << "the lesson is finished";
  EXPECT_TRUE(saw("setting levels0 1")) << "its key written";
  expectDrawn("completion");
  ASSERT_TRUE(pressWhenReachable("EndScreen/Completepanel/Home", 5));
  ASSERT_TRUE(until([&] { return w.scene()->name == "Kovel mainmenu 1"; }, 5)) << "Home leads to the menu";
  frames(2);
  hands->escape(*game);
  frames(1);
  EXPECT_TRUE(w.find("Canvas/ExitP")->shown()) << "leaving is asked first";
  EXPECT_FALSE(w.quitRequested());
  expectDrawn("exit question");
  hands->escape(*game);
  frames(1);
  EXPECT_FALSE(w.find("Canvas/ExitP")->shown()) << "and the menu stays";
  EXPECT_FALSE(w.quitRequested());
  ASSERT_TRUE(pressWhenReachable("Canvas/Main/Buttons/Play", 2));
  ASSERT_TRUE(until([&] { return w.scene()->name == "Kovel level selection 1"; }, 5));
  frames(2);
  EXPECT_TRUE(w.find("Canvas/levelpanel/Level2")->get<Button>()->pressable()) << "lesson 2's tile is open";
  for (auto& l : trace) EXPECT_NE(l.rfind("error ", 0), 0u) << l;
}

INSTANTIATE_TEST_SUITE_P(ByDevice, Journey, ::testing::Values("mouse", "keyboard", "gamepad"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kovel
