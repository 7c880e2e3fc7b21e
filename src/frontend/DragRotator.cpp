/*
 * Turns its object from the pointer's horizontal movement, and keeps it drifting after release
 * unless f_difX is 0.
 */
#include "frontend/DragRotator.h"

#include <cmath>

#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kDriftDegrees = 0.1f;  // per frame, once the finger is off
}

void DragRotator::start() { f_difX = 1; }

void DragRotator::update() {
  const Input& in = world().input();
  if (in.pointerWentDown) {
    f_difX = 0;
  } else if (in.pointerHeld) {
    float a = in.axis("Mouse X");
    f_difX = std::fabs(f_lastX - a);
    if (f_lastX < a) {
      i_direction = 1;
      object().turnY(f_difX);
    }
    if (f_lastX > a) {
      i_direction = -1;
      object().turnY(-f_difX);
    }
    // Negated, so the next held frame's difference adds two frames' moves: 2 and then 3 gives |-2
    // - 3| = 5 degrees.
    f_lastX = -a;
  } else if (f_difX != 0) {
    f_difX = kDriftDegrees;
    object().turnY(kDriftDegrees * static_cast<float>(i_direction));
  }
}

}  // namespace kovel
