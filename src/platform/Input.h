#pragma once
// Pointer and axis input as the scripts read it. The backend (or the runner) fills it before
// each frame.
#include <map>
#include <string>

namespace kovel {

struct Input {
  bool pointerHeld = false;
  bool pointerWentDown = false;  // this frame
  bool pointerWentUp = false;    // this frame
  float pointerX = 0, pointerY = 0;  // reference pixels of the canvas
  float mouseX = 0;                  // the axis "Mouse X": horizontal movement this frame

  float axis(const std::string& name) const { return name == "Mouse X" ? mouseX : 0.0f; }
  // Called after each frame: what lasts one frame ends.
  void endFrame() {
    pointerWentDown = pointerWentUp = false;
    mouseX = 0;
  }
};

}  // namespace kovel
