#pragma once
// The on-screen driving controls, drawn over the control canvas (the object with DriveControls)
// in the layout of the control scheme: pedals and left/right arrows, pedals and a steering wheel
// the finger turns, or pedals and tilt. Several fingers at once: each control knows which
// pointers hold it. The session places them and routes pointers to them in its hit test; the
// window draws them (engine/UiDriveControls.h).
#include <map>

#include "platform/InputMapping.h"
#include "platform/ScreenLayer.h"
#include "platform/UiLayout.h"

namespace kovel {

class UiDriveControls {
 public:
  enum Control { Gas, Brake, Left, Right, Wheel, kControls };
  static constexpr float kWheelLockDegrees = 135;
  // The mouse is one pointer for everything: a pedal it presses stays held wherever it moves
  // until the button comes up; moved sideways from where it pressed it steers (full lock this
  // far out, past a small dead zone), moved down it eases the pedal off (wholly this far down).
  // Reference pixels.
  static constexpr float kDragDeadZone = 12, kDragFullSteer = 160, kDragEaseOff = 120;

  // Where each control sits on a canvas of `canvas` reference pixels, for the scheme (empty
  // rects for controls the scheme does not use).
  static void layout(ControlScheme scheme, const CanvasScale& canvas, Rect out[kControls]);

  // The control canvas this frame: shown or not, and its scheme. Hiding it lets go of everything.
  void place(bool shown, ControlScheme scheme, const CanvasScale& canvas);
  bool shown() const { return shown_; }
  // Where a control sits as last placed (empty for one the scheme does not use).
  const Rect& rect(Control c) const { return rects_[c]; }

  // Pointers in canvas reference pixels (y up). Down returns true when it lands on a control.
  bool pointerDown(long long id, Vec2 p);
  void pointerMove(long long id, Vec2 p);
  void pointerUp(long long id);

  // What the controls hold; the wheel springs back to the centre once let go.
  TouchDrive state(float dt, float tilt);
  float wheelDegrees() const { return wheelDegrees_; }

  // What the drawing shows: the scheme and canvas placed, whether a pointer holds a control, and
  // the mouse holding this pedal with where it pressed (canvas pixels).
  ControlScheme scheme() const { return scheme_; }
  const CanvasScale& canvas() const { return canvas_; }
  bool held(Control c) const;
  bool mouseDragging(Control pedal) const;
  Vec2 mouseFrom() const { return mouseFrom_; }
  float mouseSteer() const;  // -1..1

 private:
  int controlAt(Vec2 p) const;
  float mousePress() const;  // 0..1
  bool shown_ = false;
  ControlScheme scheme_ = ControlScheme::TouchButtons;
  CanvasScale canvas_;
  Rect rects_[kControls];
  std::map<long long, int> held_;  // pointer -> control
  std::map<long long, Vec2> wheelFinger_;
  // The mouse on a pedal: where it pressed, and where it is now.
  bool mouseOnPedal_ = false;
  Vec2 mouseFrom_{0.0f}, mouseAt_{0.0f};
  float wheelDegrees_ = 0;
};

}  // namespace kovel
