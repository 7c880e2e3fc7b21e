// The indicators in the real window: the keys, the pad's shoulder buttons and the two buttons by
// the speed readout work the stalk; its arrow blinks and ticks; the car cancels it after a turn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "RealGame.h"
#include "engine/BulletPhysics.h"
#include "engine/UiDriveControls.h"
#include "driving/LevelRun.h"
#include "platform/Language.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

// A key as the keyboard sends it: with its scancode, which names it in the binding table.
void press(test::RealGame& g, SDL_Keycode k) {
  test::RealGame::hold(k, true);
  test::RealGame::hold(k, false);
  g.frames(1);
}

Rect signalButton(const test::RealGame& g, UiDriveControls::Control c) {
  Rect r[UiDriveControls::kControls];
  World& world = g.game->world();
  UiDriveControls::layout(world.controlScheme(), g.game->screen().canvas(), r,
                          languageOf(storedLanguage(world.settings())).rightToLeft);
  return r[c];
}

// The arrow's colour at its middle, in the next frame drawn.
struct Seen {
  int r, g, b;
  bool green() const { return g > 180 && g > r + 80 && g > b + 80; }
  bool grey() const { return std::abs(r - g) < 30 && std::abs(g - b) < 30; }
};
Seen arrowColour(test::RealGame& g, UiDriveControls::Control c) {
  g.game->captureNextFrame();
  g.frames(1);
  const Rect r = signalButton(g, c);
  // Inside the arrow's body, just right (left) of its middle, clear of its outline.
  SDL_Point p = g.window({r.x + r.w * (c == UiDriveControls::SignalLeft ? 0.6f : 0.4f), r.y + r.h / 2});
  const auto& px = g.game->captured();
  std::size_t i = (static_cast<std::size_t>(p.y) * g.game->width() + p.x) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

struct Driving {
  test::RealGame g;
  CarController* car = nullptr;
  // Lesson 1 with its engine started by Enter, as a player starts it.
  bool start(int w = 640, int h = 360) {
    if (!g.open(w, h)) return false;
    g.reopen(scenes::kGameplay, 0);
    const std::string engine = g.engineButton(20);
    if (engine.empty()) return false;
    g.key(SDLK_RETURN);
    car = g.find("PlayerCar").get<CarController>();
    return car && car->driven();
  }
};

TEST(IndicatorsWindow, KeysPadAndButtonsWorkTheStalkAndItsArrowBlinksAndTicks) {
  Driving d;
  bool started = d.start();
  if (!d.g.game) GTEST_SKIP() << d.g.skipReason;
  ASSERT_TRUE(started) << "lesson 1 did not start driving";
  test::RealGame& g = d.g;
  Indicators& stalk = d.car->indicators;

  const std::size_t mark = g.trace.size();
  press(g, SDLK_q);
  ASSERT_EQ(stalk.signal(), Signal::Left) << "Q puts the left indicator on";
  Seen lit = arrowColour(g, UiDriveControls::SignalLeft);
  EXPECT_TRUE(lit.green()) << "left arrow alight: " << lit.r << " " << lit.g << " " << lit.b;
  Seen other = arrowColour(g, UiDriveControls::SignalRight);
  EXPECT_TRUE(other.grey()) << "right arrow while the left is on: " << other.r << " " << other.g << " " << other.b;
  if (const char* dir = std::getenv("KOVEL_TEST_SHOTS")) {
    std::string error;
    EXPECT_TRUE(g.game->writeCaptured(std::string(dir) + "/indicator-left.png", error)) << error;
  }
  // Between the flashes the arrow is dark; each change of the lamps ticks.
  g.frames(24);
  EXPECT_FALSE(stalk.lit());
  EXPECT_FALSE(arrowColour(g, UiDriveControls::SignalLeft).green()) << "the arrow between two flashes";
  int ticks = 0;
  for (std::size_t i = mark; i < g.trace.size(); ++i) ticks += g.trace[i].find(" play Sounds/Indicator") != std::string::npos;
  EXPECT_EQ(ticks, 2) << "a tick as the lamps came on and one as they went out";

  struct Step {
    const char* what;
    std::function<void()> act;
    Signal after;
  };
  const Step steps[] = {
      {"E takes the stalk over to the right", [&] { press(g, SDLK_e); }, Signal::Right},
      {"E again puts it off", [&] { press(g, SDLK_e); }, Signal::Off},
      {"the pad's left shoulder", [&] { g.padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }, Signal::Left},
      {"the pad's right shoulder", [&] { g.padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); }, Signal::Right},
      {"the right button tapped", [&] { g.clickAt(signalButton(g, UiDriveControls::SignalRight).centre()); }, Signal::Off},
      {"the left button tapped", [&] { g.clickAt(signalButton(g, UiDriveControls::SignalLeft).centre()); }, Signal::Left},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(stalk.signal(), s.after);
  }
  EXPECT_TRUE(d.car->driven()) << "the buttons drive nothing else";
  EXPECT_EQ(g.errorsSince(mark), "");

  // Under the pause panel the stalk stays as it is.
  press(g, SDLK_ESCAPE);
  press(g, SDLK_q);
  EXPECT_EQ(stalk.signal(), Signal::Left);
}

// The two buttons stand beside the speed readout, the left one on the left, clear of the HUD's
// other readouts and buttons, on a screen mirrored for Arabic and Urdu too.
TEST(IndicatorsWindow, TheButtonsStandBesideTheSpeedReadoutInEveryDirectionOfWriting) {
  Driving d;
  bool started = d.start();
  if (!d.g.game) GTEST_SKIP() << d.g.skipReason;
  ASSERT_TRUE(started) << "lesson 1 did not start driving";
  test::RealGame& g = d.g;
  for (const char* language : {"en", "ar", "ur"}) {
    SCOPED_TRACE(language);
    g.game->world().settings().setString("Language", language);
    g.frames(2);
    auto boxOf = [&](const std::string& path) {
      const UiScreen::Box* b = g.game->screen().boxOf(g.find(path).id());
      return b ? b->rect : Rect{};
    };
    const Rect left = signalButton(g, UiDriveControls::SignalLeft), right = signalButton(g, UiDriveControls::SignalRight);
    EXPECT_LT(left.x, right.x);
    const Rect speed = boxOf("HUD/Speedometer");
    const float gap = std::max(speed.x - (right.x + right.w), left.x - (speed.x + speed.w));
    EXPECT_TRUE(gap > 0 && gap < 40) << "beside the speed readout: " << gap << " reference pixels from it";
    for (const char* other : {"HUD/Speedometer", "HUD/Healthbar", "HUD/LevelImage1", "DriveCanvas/ControllerButtons/Pause"})
      for (const Rect& button : {left, right}) {
        const Rect o = boxOf(other);
        const bool apart = button.x >= o.x + o.w || o.x >= button.x + button.w || button.y >= o.y + o.h || o.y >= button.y + button.h;
        EXPECT_TRUE(apart) << "over " << other;
      }
    // Where they are computed is where they are placed: a tap there works them.
    g.clickAt(left.centre());
    EXPECT_EQ(d.car->indicators.signal(), Signal::Left);
    g.clickAt(left.centre());
    EXPECT_EQ(d.car->indicators.signal(), Signal::Off);
  }
}

// Signal right, take a right turn with the keys and straighten up: the stalk goes off by itself.
TEST(IndicatorsWindow, TheCarCancelsThemAfterTheTurn) {
  Driving d;
  bool started = d.start(320, 180);
  if (!d.g.game) GTEST_SKIP() << d.g.skipReason;
  ASSERT_TRUE(started) << "lesson 1 did not start driving";
  test::RealGame& g = d.g;
  Indicators& stalk = d.car->indicators;
  Object& body = g.find("PlayerCar");
  auto heading = [&] {
    Vec3 f = body.rotation() * Vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
  };
  press(g, SDLK_e);
  ASSERT_EQ(stalk.signal(), Signal::Right);
  test::RealGame::hold(SDLK_UP, true);
  g.frames(90);
  test::RealGame::hold(SDLK_UP, false);
  const float from = heading();
  test::RealGame::hold(SDLK_RIGHT, true);
  int frame = 0;
  for (; frame < 600 && std::remainder(heading() - from, 6.2831853f) < 1.4f; ++frame) g.frames(1);
  test::RealGame::hold(SDLK_RIGHT, false);
  ASSERT_LT(frame, 600) << "the car did not turn right";
  EXPECT_EQ(stalk.signal(), Signal::Right) << "on through the turn";
  g.frames(120);
  EXPECT_EQ(stalk.signal(), Signal::Off) << "still on after the turn";
}

}  // namespace
}  // namespace kovel
