#include "engine/ResolutionScale.h"

#include <algorithm>
#include <cmath>

namespace kovel {

namespace {
float snapped(float s, float lowest) {
  const float steps = std::floor(s / ResolutionScale::kStep + 1e-3f);
  return std::clamp(steps * ResolutionScale::kStep, lowest, 1.0f);
}
}  // namespace

void ResolutionScale::fix(float scale) {
  fixed_ = scale > 0;
  scale_ = fixed_ ? std::clamp(scale, lowest_, 1.0f) : 1.0f;
  smoothed_ = 0;
  calm_ = 0;
  over_ = 0;
}

void ResolutionScale::frameTook(double seconds) {
  if (fixed_ || !(seconds >= 0)) return;
  // A slow frame counts at once; a fast one only pulls the average down slowly.
  over_ = seconds > budget_ ? over_ + 1 : 0;
  if (over_ > 0 && over_ < kPatience) return;
  smoothed_ = seconds > smoothed_ ? seconds : 0.9 * smoothed_ + 0.1 * seconds;
  if (smoothed_ > budget_) {
    // The world's pixels go with the scale squared; the rest of the frame does not shrink, so
    // this undershoots and the next frames take it further if need be.
    const float want = scale_ * static_cast<float>(std::sqrt(budget_ / smoothed_));
    const float next = std::min(snapped(want, lowest_), scale_ - kStep);
    scale_ = std::max(next, lowest_);
    // The new scale is judged on its own frames.
    smoothed_ = budget_;
    calm_ = 0;
    return;
  }
  // Up a step after a second of frames that would have room for it.
  const double roomy = budget_ * (scale_ * scale_) / ((scale_ + kStep) * (scale_ + kStep)) * 0.85;
  calm_ = smoothed_ < roomy ? calm_ + 1 : 0;
  if (calm_ >= 60 && scale_ < 1) {
    scale_ = std::min(1.0f, snapped(scale_ + kStep + 1e-3f, lowest_));
    calm_ = 0;
  }
}

}  // namespace kovel
