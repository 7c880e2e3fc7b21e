#pragma once
// Pointer and axis input as the scripts read it. The backend (or the runner) fills it before
// each frame.
#include <map>
#include <optional>
#include <string>

#include "platform/Bindings.h"

namespace kovel {

struct Input {
  bool pointerHeld = false;
  bool pointerWentDown = false;  // this frame
  bool pointerWentUp = false;    // this frame
  float pointerX = 0, pointerY = 0;  // reference pixels of the canvas
  float mouseX = 0;                  // the axis "Mouse X": horizontal movement this frame
  // The key or pad button pressed this frame (the last, if several), named as the binding table
  // names it: what the Controls panel waits for. While `capturing`, a press triggers no action.
  std::optional<InputName> pressed;
  bool capturing = false;

  float axis(const std::string& name) const { return name == "Mouse X" ? mouseX : 0.0f; }
  // Called after each frame: what lasts one frame ends.
  void endFrame() {
    pointerWentDown = pointerWentUp = false;
    mouseX = 0;
    pressed.reset();
  }
};

}  // namespace kovel
