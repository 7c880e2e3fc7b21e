#pragma once
// Pointer events as every device gives them, and what lies over the widgets in the one hit test
// (the house panels, the on-screen drive controls): a press meets the layers top first, then the
// widgets; whatever takes the press holds that pointer until it comes up.
#include "platform/Math.h"
#include "platform/UiLayout.h"

namespace kovel {

struct PointerEvent {
  enum Kind { Down, Move, Up } kind;
  long long id;   // kMousePointer for the mouse, otherwise the finger
  Vec2 position;  // window pixels, y up
  Vec2 delta;     // window pixels moved, for Move
};

constexpr long long kMousePointer = -1;

class ScreenLayer {
 public:
  virtual ~ScreenLayer() = default;
  // Canvas reference pixels (y up). Down returns true when the layer takes the pointer.
  virtual bool pointerDown(long long id, Vec2 p, const CanvasScale& canvas) = 0;
  virtual void pointerMove(long long id, Vec2 p) {}
  virtual void pointerUp(long long id, Vec2 p, const CanvasScale& canvas) {}
  // A card over everything: it takes the keys' accept and back, and closes with either.
  virtual bool modalOpen() const { return false; }
  virtual bool closeModal() { return false; }
};

}  // namespace kovel
