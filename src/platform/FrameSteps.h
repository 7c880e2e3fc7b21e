#pragma once
// How many fixed physics steps a frame owes: pure arithmetic, kept apart so it can be tested alone.
#include "platform/Time.h"

namespace kovel {

struct FrameSteps {
  int steps = 0;
  Ticks remainder = 0;  // scaled time carried to the next frame
};

// `carried` is the leftover of the previous frame, `scaledFrame` this frame's game time.
// A slow frame is capped at `maxSteps`; the time it could not catch up is dropped so that
// the game slows down instead of spiralling.
constexpr FrameSteps physicsStepsDue(Ticks carried, Ticks scaledFrame, Ticks fixedStep, int maxSteps) {
  Ticks pending = carried + scaledFrame;
  if (fixedStep <= 0 || pending < fixedStep) return {0, pending < 0 ? 0 : pending};
  Ticks n = pending / fixedStep;
  if (n > maxSteps) return {maxSteps, 0};
  return {static_cast<int>(n), pending - n * fixedStep};
}

}  // namespace kovel
