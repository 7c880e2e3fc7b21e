#include "platform/Indicators.h"

#include <algorithm>

namespace kovel {

void Indicators::set(Signal s) {
  signal_ = s;
  on_ = 0;
  turned_ = 0;
  haveHeading_ = false;
  turnMade_ = false;
  straight_ = 0;
}

void Indicators::step(float heading, float wheel, float dt) {
  if (signal_ == Signal::Off || dt <= 0) return;
  on_ += dt;
  if (!haveHeading_) {
    lastHeading_ = heading;
    haveHeading_ = true;
    return;
  }
  const float turn = std::remainder(heading - lastHeading_, 2.0f * 3.14159265f);
  lastHeading_ = heading;
  // Turning the other way first (round a roundabout before its exit) takes nothing off the turn.
  turned_ = std::max(0.0f, turned_ + (signal_ == Signal::Right ? turn : -turn));
  if (turned_ >= kCancelTurn) turnMade_ = true;
  straight_ = std::abs(wheel) < kStraightWheel ? straight_ + dt : 0.0f;
  if (turnMade_ && straight_ >= kStraightFor) set(Signal::Off);
}

}  // namespace kovel
