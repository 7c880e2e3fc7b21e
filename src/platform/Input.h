#pragma once
// Pointer and axis input as the scripts read it. The backend (or the runner) fills it before
// each frame.
#include <map>
#include <optional>
#include <string>

#include "platform/Bindings.h"
#include "platform/PadMapping.h"

namespace kovel {

struct Input {
  bool pointerHeld = false;
  bool pointerWentDown = false;  // this frame
  bool pointerWentUp = false;    // this frame
  float pointerX = 0, pointerY = 0;  // reference pixels of the canvas
  float mouseX = 0;                  // the axis "Mouse X": horizontal movement this frame
  // The key or pad button pressed this frame, or the pad axis pushed past half its travel (the
  // last, if several), named as the binding table names it: what the Controls panel waits for.
  // While `capturing`, a press triggers no action.
  std::optional<InputName> pressed;
  bool capturing = false;
  // A joystick connected that SDL has no gamepad mapping for (the first, while it stays), and the
  // element of it moved this frame: what the gamepad mapper asks for.
  std::optional<UnknownPad> unknownPad;
  std::optional<RawPadInput> rawPad;

  float axis(const std::string& name) const { return name == "Mouse X" ? mouseX : 0.0f; }
  // Called after each frame: what lasts one frame ends.
  void endFrame() {
    pointerWentDown = pointerWentUp = false;
    mouseX = 0;
    pressed.reset();
    rawPad.reset();
  }
};

}  // namespace kovel
