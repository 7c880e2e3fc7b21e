#include "platform/FrameSteps.h"

#include <gtest/gtest.h>

namespace kovel {
namespace {

TEST(FrameSteps, CountsDueStepsAndCarriesTheRest) {
  struct Case {
    Ticks carried, frame, step;
    int max, steps;
    Ticks remainder;
  } cases[] = {
      {0, 16667, 16667, 8, 1, 0},         // one frame, one step
      {0, 10000, 16667, 8, 0, 10000},     // short frame: carried over
      {10000, 10000, 16667, 8, 1, 3333},  // ...and paid the next frame
      {0, 50001, 16667, 8, 3, 0},         // a long frame
      {0, 1000000, 16667, 8, 8, 0},       // a stall is capped, the rest dropped
      {0, 0, 16667, 8, 0, 0},             // time scale 0
  };
  for (const Case& c : cases) {
    FrameSteps s = physicsStepsDue(c.carried, c.frame, c.step, c.max);
    EXPECT_EQ(s.steps, c.steps) << c.carried << "+" << c.frame;
    EXPECT_EQ(s.remainder, c.remainder) << c.carried << "+" << c.frame;
  }
}

}  // namespace
}  // namespace kovel
