// The view scripts: drag-to-turn, the turntable and the scrolling texture, over a few frames.
#include <gtest/gtest.h>

#include <cmath>

#include "FrontendWorld.h"
#include "frontend/ScrollingTexture.h"
#include "platform/Rendering.h"

namespace kovel {
namespace {

using nlohmann::json;

// The turn about the vertical axis, in degrees, of a rotation made only of such turns.
float yawDegrees(const Object& o) {
  Quat q = o.localRotation();
  return static_cast<float>(glm::degrees(2.0 * std::atan2(double(q.y), double(q.w))));
}

json oneObject(const std::string& script, json fields = json::object()) {
  return {{"objects",
           {{{"name", "Thing"},
             {"shape", "car"},
             {"material", {{"texture", "checker.png"}}},
             {"scripts", {{{"type", script}, {"fields", fields}}}}}}}};
}

// ---- DragRotator ----

struct DragTurn : ::testing::Test {
  test::FrontendWorld w{1.0 / 60.0};
  Object* thing = nullptr;
  void SetUp() override {
    ASSERT_TRUE(w.open("menu", oneObject("camerascript")));
    thing = &w.at("Thing");
  }
  // One frame with the pointer as given; `down` is the frame the pointer went down.
  void frame(bool held, float mouseX = 0, bool down = false) {
    Input& in = w.world().input();
    in.pointerHeld = held;
    in.pointerWentDown = down;
    in.mouseX = mouseX;
    w.frames(1);
  }
};

TEST_F(DragTurn, UntouchedItTurnsATenthOfADegreePerFrameFromTheFirstFrame) {
  for (int i = 0; i < 5; ++i) frame(false);
  EXPECT_NEAR(yawDegrees(*thing), 0.5f, 1e-4);
}

class DragDirection : public DragTurn, public ::testing::WithParamInterface<float> {};

TEST_P(DragDirection, ADragTurnsByTheDragThenDriftsTheSameWay) {
  float m = GetParam();
  frame(true, 0, true);  // the press: nothing turns
  EXPECT_NEAR(yawDegrees(*thing), 0.0f, 1e-4);
  frame(true, m);        // |0 - m|
  frame(true, m);        // |-m - m| = 2m from here on
  frame(true, m);
  float sign = m > 0 ? 1.0f : -1.0f;
  EXPECT_NEAR(yawDegrees(*thing), 5 * m, 1e-3);
  for (int i = 0; i < 4; ++i) frame(false);
  EXPECT_NEAR(yawDegrees(*thing), 5 * m + sign * 0.4f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(RightAndLeft, DragDirection, ::testing::Values(3.0f, -3.0f));

TEST_F(DragTurn, APressReleasedTheNextFrameStopsTheDriftUntilTheNextDrag) {
  frame(false);
  frame(false);
  float before = yawDegrees(*thing);
  frame(true, 0, true);
  for (int i = 0; i < 10; ++i) frame(false);
  EXPECT_NEAR(yawDegrees(*thing), before, 1e-5);
  // The next drag brings it back to life.
  frame(true, 0, true);
  frame(true, 2.0f);
  frame(false);
  EXPECT_NEAR(yawDegrees(*thing), before + 2.0f + 0.1f, 1e-3);
}

TEST_F(DragTurn, AHoldEndingWithTwoStillFramesLeavesItStill) {
  frame(true, 0, true);
  frame(true, 4.0f);  // |0 - 4|: +4, and the last movement is kept negated (-4)
  frame(true, 0);     // |-4 - 0|: -4 < 0, so +4 more
  frame(true, 0);     // |0 - 0| = 0: no turn, and nothing left to drift by
  float held = yawDegrees(*thing);
  EXPECT_NEAR(held, 8.0f, 1e-3);
  for (int i = 0; i < 5; ++i) frame(false);
  EXPECT_NEAR(yawDegrees(*thing), held, 1e-5);
}

// ---- SteadyRotator ----

struct RotatorCase {
  float speed;
  double dt;
};

class Turntable : public ::testing::TestWithParam<RotatorCase> {};

TEST_P(Turntable, TurnsItsSpeedInDegreesPerSecondWhateverTheFrameRate) {
  test::FrontendWorld w{GetParam().dt};
  ASSERT_TRUE(w.open("menu", oneObject("camerarotator", {{"speed", GetParam().speed}})));
  w.frames(1);  // start-up frame turns too
  float first = yawDegrees(w.at("Thing"));
  w.seconds(1.0);
  EXPECT_NEAR(yawDegrees(w.at("Thing")) - first, GetParam().speed, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Rates, Turntable,
                         ::testing::Values(RotatorCase{30, 1.0 / 60}, RotatorCase{30, 0.1}, RotatorCase{30, 0.02},
                                           RotatorCase{-30, 0.05}, RotatorCase{0, 0.05}));

// ---- ScrollingTexture ----

TEST(ScrollingTexture, AfterTwoSecondsTheOffsetIsOneWholeWidthNotAFraction) {
  test::FrontendWorld w;
  ASSERT_TRUE(w.open("menu", oneObject("Animationtexture")));
  w.seconds(2.0);
  Vec2 uv = w.at("Thing").get<MeshRenderer>()->textureOffset();
  EXPECT_NEAR(uv.x, -1.0f, 1e-5);
  EXPECT_NEAR(uv.y, 0.0f, 1e-6);
  w.seconds(1.0);
  EXPECT_NEAR(w.at("Thing").get<MeshRenderer>()->textureOffset().x, -1.5f, 1e-5);
}

TEST(ScrollingTexture, KeepsCountingWhileTheRendererIsOffAndJumpsWhenItComesBack) {
  test::FrontendWorld w;
  ASSERT_TRUE(w.open("menu", oneObject("Animationtexture", {{"Animationspeed", {0.25, 1}}})));
  auto* r = w.at("Thing").get<MeshRenderer>();
  w.seconds(1.0);
  r->enabled = false;
  w.take();
  w.seconds(1.0);
  EXPECT_TRUE(w.take().empty()) << "no offset is set while the renderer is off";
  EXPECT_NEAR(r->textureOffset().x, 0.25f, 1e-5);
  r->enabled = true;
  w.frames(1);
  EXPECT_NEAR(r->textureOffset().x, 0.25f * 2.05f, 1e-5);
  EXPECT_NEAR(r->textureOffset().y, 2.05f, 1e-5);
  EXPECT_NEAR(w.script<ScrollingTexture>("Thing").uvOffset.y, 2.05f, 1e-5);
}

}  // namespace
}  // namespace kovel
