// Can a person finish the first lesson with the mouse alone? The same person as the keyboard
// driver's (what the careful driver of the autopilot would do, a quarter of a second late,
// decided five times a second), with one pointer: it presses START ENGINE, holds the gas or the
// brake pedal and moves sideways to steer and down to ease off, lets go to change pedals, and
// clicks BRAKE where the rules ask for it. The real window, SDL mouse events, the real physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "RealGame.h"
#include "driving/Autopilot.h"
#include "engine/BulletPhysics.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLook = 12;      // frames between two decisions: five a second
constexpr int kReaction = 15;  // frames from seeing to the hand moving: 0.25 s

// What the hand means to do: which pedal (none, the gas, the brake), how far to press it and to
// steer, or a click on BRAKE.
struct Hand {
  int pedal = 0;  // 0 none, 1 gas, 2 brake
  float press = 1, steer = 0;
  bool clickBrake = false;
};

Hand handFor(const Autopilot::Answer& a, float speed) {
  Hand h;
  h.steer = a.controls.steer;
  if (a.pressBrakeButton) h.clickBrake = true;
  else if (a.controls.brake > 0.1f && speed > 0.5f) h.pedal = 2, h.press = a.controls.brake;
  // Rolling on with no pedal wanted: the gas held but eased all the way off, to keep steering.
  else if (a.controls.throttle > 0.05f || std::abs(a.controls.steer) > 0.05f) h.pedal = 1, h.press = a.controls.throttle;
  return h;
}

TEST(MouseDriver, FinishesLessonOneWithTheMouseAlone) {
  test::RealGame g;
  bool opened = g.open(640, 360);
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
  g.reopen(scenes::kGameplay, 0);
  const std::string engine = g.engineButton(20);
  ASSERT_FALSE(engine.empty()) << "no START ENGINE in 20 s";
  g.click(engine);
  ASSERT_TRUE(g.traced(0, " press " + engine)) << "the click did not start the engine";

  Object& car = g.find("PlayerCar");
  auto* cc = car.get<CarController>();
  Rect pedals[UiDriveControls::kControls];
  UiDriveControls::layout(g.game->world().controlScheme(), g.game->screen().canvas(), pedals);
  const Vec2 brakeButton = g.game->screen().centreOf(g.find("DriveCanvas/ControllerButtons/Brake").id());

  int down = 0;  // the pedal the button is down on
  Vec2 from{0.0f};
  auto at = [&](Vec2 p, Uint32 type) {
    SDL_Point w = g.window(p);
    test::GameFixture::mouse(type, w.x, w.y);
  };
  auto letGo = [&] {
    if (down) at(from, SDL_MOUSEBUTTONUP);
    down = 0;
  };

  Autopilot eyes;
  std::deque<Hand> seen;
  Hand acting;
  const std::size_t mark = g.trace.size();
  int frame = 0, brakeClicks = 0;
  for (; frame < 240 * 60 && !cc->failed() && !g.find("EndScreen/Completepanel").shown(); ++frame) {
    seen.push_back(handFor(eyes.drive(g.game->world(), static_cast<float>(kFrame)), g.game->physics().carState().speed));
    if (seen.size() > kReaction) {
      if (frame % kLook == 0) {
        acting = seen.front();
        if (acting.clickBrake) {
          letGo();
          at(brakeButton, SDL_MOUSEMOTION);
          at(brakeButton, SDL_MOUSEBUTTONDOWN);
          g.frames(1);
          at(brakeButton, SDL_MOUSEBUTTONUP);
          ++brakeClicks;
        } else if (acting.pedal != down) {
          letGo();
          if (acting.pedal) {
            from = pedals[acting.pedal == 1 ? UiDriveControls::Gas : UiDriveControls::Brake].centre();
            at(from, SDL_MOUSEMOTION);
            at(from, SDL_MOUSEBUTTONDOWN);
            down = acting.pedal;
          }
        }
        if (down) {
          const float s = std::clamp(acting.steer, -1.0f, 1.0f);
          const float dx = s == 0 ? 0
                                  : std::copysign(UiDriveControls::kDragDeadZone +
                                                      std::abs(s) * (UiDriveControls::kDragFullSteer - UiDriveControls::kDragDeadZone),
                                                  s);
          const float dy = (1 - std::clamp(acting.press, 0.0f, 1.0f)) * UiDriveControls::kDragEaseOff;
          at(from + Vec2(dx, -dy), SDL_MOUSEMOTION);
        }
      }
      seen.pop_front();
    }
    g.frames(1);
  }
  letGo();
  g.frames(1);
  Vec3 p = car.position();
  EXPECT_FALSE(cc->failed()) << "failed at (" << p.x << ", " << p.z << ") after " << frame / 60.0 << " s";
  EXPECT_TRUE(g.find("EndScreen/Completepanel").shown()) << "not finished in 240 s; the car is at (" << p.x << ", " << p.z << ")";
  EXPECT_FALSE(g.traced(mark, " error ")) << "a script error on the way";
  for (std::size_t i = mark; i < g.trace.size(); ++i) {
    if (g.trace[i].find(" fault ") != std::string::npos) std::printf("  %s\n", g.trace[i].c_str());
    EXPECT_EQ(g.trace[i].find(" fault bend-speed "), std::string::npos) << g.trace[i];
  }
  std::printf("lesson 1 with the mouse: %.1f s, %d clicks on BRAKE, health %g\n", frame / 60.0, brakeClicks,
              g.find("HUD/Healthbar2").get<Image>()->fill());
}

}  // namespace
}  // namespace kovel
