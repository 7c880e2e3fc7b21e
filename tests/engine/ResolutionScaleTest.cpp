// The world's resolution scale as chosen frame by frame from how long frames take.
#include "engine/ResolutionScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovel {
namespace {

constexpr double kBudget = 0.010;

// The scale after `frames` frames of `seconds` each, starting from `from`'s state.
float after(ResolutionScale& s, int frames, double seconds) {
  for (int i = 0; i < frames; ++i) s.frameTook(seconds);
  return s.scale();
}

TEST(ResolutionScale, FallsUnderLoadToItsFloorAndClimbsBackInSteps) {
  ResolutionScale s(kBudget);
  EXPECT_FLOAT_EQ(s.scale(), 1);
  // A lone slow frame (a scene loaded, a picture's first use) leaves the scale alone.
  s.frameTook(20 * kBudget);
  s.frameTook(0.5 * kBudget);
  EXPECT_FLOAT_EQ(s.scale(), 1);
  // Frames 30 % over, a few in a row: down, by about what their pixels would need, in whole steps.
  after(s, ResolutionScale::kPatience, 1.3 * kBudget);
  EXPECT_LT(s.scale(), 1);
  EXPECT_GE(s.scale(), 0.85f);
  const float steps = s.scale() / ResolutionScale::kStep;
  EXPECT_NEAR(steps, std::round(steps), 1e-4);
  // Frames far over the budget: never under 0.6.
  EXPECT_FLOAT_EQ(after(s, 200, 10 * kBudget), 0.6f);
  // Frames with plenty of room: back up, one step at a time and not every frame.
  float previous = s.scale();
  int rises = 0;
  for (int i = 0; i < 2000 && s.scale() < 1; ++i) {
    s.frameTook(0.2 * kBudget);
    EXPECT_LE(s.scale() - previous, ResolutionScale::kStep + 1e-4f);
    rises += s.scale() > previous;
    previous = s.scale();
  }
  EXPECT_FLOAT_EQ(s.scale(), 1);
  EXPECT_EQ(rises, 8);  // 0.6 to 1 in steps of 0.05
}

TEST(ResolutionScale, HoldsWhereTheFramesJustFitAndWhenFixed) {
  struct Case {
    const char* what;
    float fixedAt;
    double frame;  // of the budget
    float expected;
  } cases[] = {
      {"just under the budget at 0.8: a step up would not fit", 0, 0.85, 0.8f},
      {"fixed at 0.7, frames far over", 0.7f, 5.0, 0.7f},
      {"fixed under the floor", 0.3f, 1.0, 0.6f},
  };
  for (const Case& c : cases) {
    ResolutionScale s(kBudget);
    if (c.fixedAt > 0) s.fix(c.fixedAt);
    else
      while (s.scale() > 0.8f + 1e-4f) s.frameTook(1.2 * kBudget);
    ASSERT_FLOAT_EQ(s.scale(), c.fixedAt > 0 ? c.expected : 0.8f) << c.what;
    EXPECT_FLOAT_EQ(after(s, 600, c.frame * kBudget), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace kovel
