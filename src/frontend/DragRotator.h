#pragma once
// Drag-to-turn: a horizontal drag turns the object about its own vertical axis; after a drag it
// goes on turning slowly the way it was last dragged, and before the first touch it turns
// slowly by itself. Turns are per frame, in degrees, not scaled by the frame time.
#include "platform/Script.h"

namespace kovel {

class DragRotator : public Script {
 public:
  static constexpr const char* kTypeName = "camerascript";

  float f_lastX = 0;    // the negated "Mouse X" of the last held frame
  float f_difX = 0;     // this frame's turn, degrees; 1 from the start
  int i_direction = 1;  // last drag direction, 1 or -1

  void start() override;
  void update() override;
};

}  // namespace kovel
