// What the keys, gamepad, on-screen controls and tilt ask of the car.
#include <gtest/gtest.h>

#include "platform/InputMapping.h"

namespace kovel {
namespace {

TEST(InputMapping, SourcesCombineWithinRangeAndTouchCountsForItsSchemeOnly) {
  struct Case {
    const char* what;
    KeyDrive keys;
    // A number and not a pair of keys, so that a part-way position such as -0.6 can be passed in.
    float keySteer;
    PadDrive pad;
    TouchDrive touch;
    ControlScheme scheme;
    // Throttle runs from -1 to 1, below zero meaning reverse, while brake is a separate value. In
    // the gamepad row throttle 0.8 less reverse 0.2 gives 0.6, and the brake button still gives 1.
    float throttle, brake, steer;
  } cases[] = {
      {"nothing", {}, 0, {}, {}, ControlScheme::TouchButtons, 0, 0, 0},
      {"up key", {.up = true}, 0, {}, {}, ControlScheme::Tilt, 1, 0, 0},
      {"down key reverses", {.down = true}, 0, {}, {}, ControlScheme::TouchButtons, -1, 0, 0},
      {"space brakes only", {.brake = true}, 0, {}, {}, ControlScheme::TouchButtons, 0, 1, 0},
      {"key and pedal do not exceed 1", {.up = true}, 0, {}, {.gas = true}, ControlScheme::TouchButtons, 1, 0, 0},
      {"brake pedal brakes then reverses", {}, 0, {}, {.brake = true}, ControlScheme::SteeringWheel, -1, 0, 0},
      {"arrows steer in the buttons scheme", {}, 0, {}, {.right = true}, ControlScheme::TouchButtons, 0, 0, 1},
      {"arrows do not steer with the wheel", {}, 0, {}, {.left = true, .wheel = 0.5f}, ControlScheme::SteeringWheel, 0, 0, 0.5f},
      {"tilt steers only in tilt", {}, 0, {}, {.tilt = -0.4f}, ControlScheme::TouchButtons, 0, 0, 0},
      {"tilt", {}, 0, {}, {.tilt = -0.4f}, ControlScheme::Tilt, 0, 0, -0.4f},
      {"keyboard steers in every scheme", {}, -0.6f, {}, {}, ControlScheme::Tilt, 0, 0, -0.6f},
      {"gamepad", {}, 0, {.stickX = 0.3f, .throttle = 0.8f, .reverse = 0.2f, .brake = true}, {}, ControlScheme::SteeringWheel,
       0.6f, 1, 0.3f},
      {"steer clamps", {}, 1, {.stickX = 1}, {.right = true}, ControlScheme::TouchButtons, 0, 0, 1},
  };
  for (auto& c : cases) {
    DriveInput d = combineDrive(c.keys, c.keySteer, c.pad, c.touch, c.scheme);
    EXPECT_FLOAT_EQ(d.throttle, c.throttle) << c.what;
    EXPECT_FLOAT_EQ(d.brake, c.brake) << c.what;
    EXPECT_FLOAT_EQ(d.steer, c.steer) << c.what;
  }
}

TEST(InputMapping, DigitalSteerEasesOutAndBack) {
  float s = 0;
  // Moving out from the centre covers 0.35 in 0.1 s, which is 3.5 a second.
  s = rampToward(s, 1, 0.1f);
  EXPECT_NEAR(s, 0.35f, 1e-5);
  // Ten more steps would add 3.5 in all, so the value has to stop at its target and not run past
  // it.
  for (int i = 0; i < 10; ++i) s = rampToward(s, 1, 0.1f);
  EXPECT_FLOAT_EQ(s, 1) << "reaches full lock and stays";
  s = rampToward(s, 0, 0.1f);
  EXPECT_NEAR(s, 0.5f, 1e-5) << "returns faster than it leaves";
  // The return rate is 5 a second, and the whole step uses it even though it passes zero: 0.2 -
  // 0.5 = -0.3.
  s = rampToward(0.2f, -1, 0.1f);
  EXPECT_NEAR(s, -0.3f, 1e-5) << "across the centre at the return rate";
}

TEST(InputMapping, AxesDeadZonesTiltAndTheWheel) {
  EXPECT_EQ(deadZone(0.1f), 0);
  EXPECT_FLOAT_EQ(deadZone(1), 1);
  EXPECT_FLOAT_EQ(deadZone(-1), -1);
  // Consistent with a dead zone of 0.15 whose remainder is stretched over the full range: (0.575 -
  // 0.15) / 0.85 = 0.5. The stretch avoids a jump at the zone's edge.
  EXPECT_NEAR(deadZone(0.575f), 0.5f, 1e-5);
  EXPECT_EQ(tiltSteer(0.1f), 0) << "a device held nearly level does not steer";
  EXPECT_FLOAT_EQ(tiltSteer(9.81f), 1);
  EXPECT_FLOAT_EQ(tiltSteer(-9.81f), -1);
  // "Mouse X" counts reference pixels, so a drag across the same part of the screen gives the
  // same axis on any window.
  EXPECT_FLOAT_EQ(mouseAxis(30, 1.5f), mouseAxis(20, 1.0f));
  // A tenth per reference pixel. Above, 30 pixels at scale 1.5 are the same 20 reference pixels.
  EXPECT_FLOAT_EQ(mouseAxis(20, 1.0f), 2.0f);
  // The finger going from the top of the wheel to its right turns it clockwise: +90 degrees.
  EXPECT_NEAR(wheelTurnDegrees({0, 0}, {0, 10}, {10, 0}), 90, 1e-3);
  // Arguments are hub, old finger position and new one, with y pointing up.
  EXPECT_NEAR(wheelTurnDegrees({0, 0}, {0, 10}, {-10, 0}), -90, 1e-3);
  // A point on the hub has no direction, so there is no angle to measure from.
  EXPECT_EQ(wheelTurnDegrees({0, 0}, {0, 0}, {10, 0}), 0) << "a finger on the hub does not turn it";
}

}  // namespace
}  // namespace kovel
