// The same script played by the headless runner and by the real window, its lines turned into
// SDL events as a player's devices give them (keys, the gamepad, a finger, the mouse): the two
// traces are equal line for line, the cameras' and animators' moves and the house panels included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "driving/LevelState.h"
#include "engine/BulletPhysics.h"
#include "app/Game.h"
#include "game/GameScripts.h"
#include "game/GameSession.h"
#include "runner/Session.h"

namespace kovel {
namespace {

// The window at half the runner's canvas: the same layout in canvas pixels, a quarter of the pixels
// to shade.
constexpr int kW = Session::kScreenWidth / 2, kH = Session::kScreenHeight / 2;
// Must stay equal to kW / Session::kScreenWidth: `press` multiplies canvas positions by it to find
// the window pixel to click.
constexpr float kScale = 0.5f;

std::vector<std::string> linesOf(const std::string& script) {
  std::vector<std::string> out;
  std::istringstream in(script);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Plays the script with no window and returns the expected trace. `physics` is declared before the
// session because the session's callbacks hold references to it, so it has to outlive them. The
// step of 1/60 s is the one WindowPlayer gives the window; with different steps the two traces
// could not be compared line for line.
std::vector<std::string> runnerTrace(const char* scene, int level, const std::string& script) {
  BulletPhysics physics;
  SessionPhysics p{&physics, [&physics](const DriverControls& c) { physics.setDriveInput({c.throttle, c.brake, c.steer, false}); }};
  p.car = [&physics] {
    auto car = physics.carState();
    return CarReading{car.speed, car.lock, car.wheelbase};
  };
  p.clearWay = [&physics](Vec3 from, Vec3 to, float radius) { return physics.clearWay(from, to, radius); };
  Session session(std::string(KOVEL_ASSETS_DIR) + "/scenes", nullptr, 1.0 / 60, gameScripts(), false, std::move(p));
  std::vector<std::string> trace;
  // Set before the scene opens, so that lines traced while opening are kept. The window's side of
  // the test uses the same order.
  session.world().setTrace([&trace](const std::string& l) { trace.push_back(l); });
  EXPECT_TRUE(session.open(scene, level));
  for (const std::string& l : linesOf(script)) {
    std::string error;
    EXPECT_TRUE(session.command(l, error)) << l << ": " << error;
  }
  return trace;
}

// Plays the runner's lines on the window through SDL events.
struct WindowPlayer {
  Game& game;
  test::TestPad& pad;
  // Where the last touch event was, in canvas pixels; the next event's movement is measured from
  // it. It starts at the corner, so a first touch at 1154 594 carries that whole distance as its
  // movement, and lifting at the same point carries none.
  Vec2 finger{0.0f};

  void frames(long long n) {
    for (long long i = 0; i < n; ++i) game.frame(1.0 / 60);
  }
  // Script lines are split at spaces, so a key whose SDL name has a space is written with an
  // underscore: Left_Shift becomes "Left Shift" before the lookup. The event is only queued here,
  // so a line that runs frames has to follow for the game to act on it.
  static void key(const std::string& name, bool down) {
    std::string spaced = name;
    for (char& c : spaced)
      if (c == '_') c = ' ';
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = SDL_GetScancodeFromName(spaced.c_str());
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    SDL_PushEvent(&e);
  }
  void touch(float x, float y, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    // The runner's touch lines are in canvas pixels from the top-left, as fractions of it here.
    e.tfinger.x = x / Session::kScreenWidth;
    e.tfinger.y = y / Session::kScreenHeight;
    // The movement is worked out before `finger` takes the new position; the other way round it
    // would always be zero.
    e.tfinger.dx = (x - finger.x) / Session::kScreenWidth;
    e.tfinger.dy = (y - finger.y) / Session::kScreenHeight;
    finger = Vec2(x, y);
    SDL_PushEvent(&e);
  }
  // Words the line lacks stay empty. The ASSERT and FAIL below return from this function only: the
  // test is marked failed, but the journey's later lines are still played.
  void line(const std::string& l) {
    std::istringstream in(l);
    std::string cmd, a, b, c;
    in >> cmd >> a >> b >> c;
    // Rounded rather than cut, since a decimal fraction times 60 may land just under a whole
    // number: "run 0.6" has to give 36 frames, not 35.
    if (cmd == "run") frames(std::llround(std::stod(a) * 60));
    else if (cmd == "frames") frames(std::stoll(a));
    else if (cmd == "key") {
      // "tap" is neither "up" nor "down", so it passes both tests and sends the press and the
      // release with no frame between them.
      if (b != "up") key(a, true);
      if (b != "down") key(a, false);
    } else if (cmd == "pad") {
      pad.button(SDL_GameControllerGetButtonFromString(a.c_str()), b == "down");
    } else if (cmd == "touch") {
      touch(std::stof(a), std::stof(b), c == "down" ? SDL_FINGERDOWN : c == "up" ? SDL_FINGERUP : SDL_FINGERMOTION);
    } else if (cmd == "press") {
      Object* o = game.world().find(a);
      ASSERT_NE(o, nullptr) << a;
      Vec2 centre = game.screen().centreOf(o->id());
      // The centre is in canvas pixels with y counted up from the bottom, while SDL's mouse counts
      // down from the top. A centre at (640, 100) is clicked at x 320, y kH - 50.
      int x = static_cast<int>(std::lround(centre.x * kScale)), y = static_cast<int>(std::lround(kH - centre.y * kScale));
      test::GameFixture::mouse(SDL_MOUSEBUTTONDOWN, x, y);
      test::GameFixture::mouse(SDL_MOUSEBUTTONUP, x, y);
    } else if (cmd == "autopilot") {
      game.setAutopilot(a == "on");
    } else if (cmd == "drive") {
      game.setScriptedDrive(DriveInput{std::stof(a), std::stof(b), std::stof(c), false});
    } else {
      FAIL() << "the window cannot play " << l;
    }
  }
};

// One script for both players. `reached` is there because two traces can also be equal when both
// went nowhere. A row that leaves out `scene` plays in the gameplay scene.
struct Journey {
  const char* name;
  int level;
  const char* script;
  const char* reached;  // a line's end that shows the journey went where it meant to
  const char* scene = scenes::kGameplay;
};

// GoogleTest finds this by argument lookup and prints the journey's name in its messages instead
// of the struct's raw bytes.
void PrintTo(const Journey& j, std::ostream* out) { *out << j.name; }

// The intro skipped and its card's START ENGINE taken with Enter, as the keyboard does it.
#define KOVEL_START "run 2\nkey Return tap\nrun 1\nkey Return tap\n"

const Journey kJourneys[] = {
    {"lesson 1 to its completion panel", 0, KOVEL_START "autopilot on\nrun 42\n", " show EndScreen/Completepanel"},
    {"a pause with the pad's Start, resumed with Escape, keys driving around it", 0,
     KOVEL_START "run 1\nkey Up down\nrun 2\nkey Up up\npad start down\nframes 1\npad start up\nrun 1\n"
                 "key Escape tap\nrun 1\nkey Left down\nkey Down down\nrun 1\nkey Left up\nkey Down up\nrun 1\n",
     " hide PauseScreen/PausePanel"},
    {"a failure: off the lane into the car coming the other way", 0,
     KOVEL_START "autopilot on\nrun 22\nautopilot off\ndrive 0.6 0 -0.15\nrun 0.6\ndrive 0.6 0 0.04\nrun 8\n",
     " show EndScreen/Failpanel"},
    {"free drive in traffic: the gas pedal under a finger, then the autopilot", 20,
     "run 2\nkey Return tap\nrun 1\ntouch 1154 594 down\nrun 3\ntouch 1154 594 up\nautopilot on\nrun 10\n",
     " text HUD/Speedometer/Value 10 km/h"},
    {"the main menu's house tips, then Play's panel over them", 0, "run 1\npress Canvas/Main/Buttons/Play\nrun 1\n",
     " tip top-right show Stop completely at a stop sign, then look both ways.", scenes::kMainMenu},
};

// A journey's name as a test's: its words run together, each capitalised.
std::string testName(const char* name) {
  // GoogleTest takes only letters, digits and underscores in a parameter's name, and each name
  // must be unique. "lesson 1 to its completion panel" becomes Lesson1ToItsCompletionPanel, and
  // "pad's" becomes Pads.
  std::string out;
  bool up = true;
  for (const char* c = name; *c; ++c) {
    if (*c == '\'') continue;  // "pad's" is one word
    if (!std::isalnum(static_cast<unsigned char>(*c))) {
      up = true;
      continue;
    }
    out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    up = false;
  }
  return out;
}

class SameTrace : public ::testing::TestWithParam<Journey> {};

TEST_P(SameTrace, TheRunnerAndTheWindowTraceTheSameLines) {
  const Journey& j = GetParam();
  GameSetup setup = test::shippedGame(kW, kH);
  setup.options.firstScene = j.scene;
  setup.options.level = j.level;
  setup.openLinks = false;
  std::string error;
  auto game = Game::create(setup, error);
  if (!game) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver: " << error;
  test::TestPad pad;
  if (!pad) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
  std::vector<std::string> window;
  game->world().setTrace([&window](const std::string& l) { window.push_back(l); });
  ASSERT_TRUE(game->openFirstScene());
  WindowPlayer player{*game, pad};
  for (const std::string& l : linesOf(j.script)) player.line(l);
  // The trace callback writes into `window`, which is declared after the game and would be
  // destroyed before it. Ending the game here keeps the vector alive for as long as the callback
  // can be called.
  game.reset();

  const std::vector<std::string> runner = runnerTrace(j.scene, j.level, j.script);
  ASSERT_FALSE(runner.empty());
  // Looking in the runner's trace is enough: the comparison below requires the window's to be the
  // same.
  EXPECT_TRUE(std::any_of(runner.begin(), runner.end(), [&](const std::string& l) { return l.ends_with(j.reached); }))
      << j.name << ": no line ending \"" << j.reached << "\"";
  // Stops at the first difference or at the end of the shorter trace. With 100 runner lines and a
  // window that matches 90 and then ends, `i` is 90 and the message shows "(none)" for the window.
  std::size_t i = 0;
  while (i < runner.size() && i < window.size() && runner[i] == window[i]) ++i;
  EXPECT_EQ(runner.size(), window.size()) << "the first difference at line " << i;
  if (i < runner.size() || i < window.size())
    ADD_FAILURE() << "line " << i << ": runner \"" << (i < runner.size() ? runner[i] : "(none)") << "\", window \""
                  << (i < window.size() ? window[i] : "(none)") << "\"";
}

INSTANTIATE_TEST_SUITE_P(Journeys, SameTrace, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<Journey>& i) { return testName(i.param.name); });

}  // namespace
}  // namespace kovel
