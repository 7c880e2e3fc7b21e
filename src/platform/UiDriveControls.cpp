/*
 * Turns pointers on the on-screen pedals, arrows and steering wheel into the TouchDrive that
 * state() returns. place() sets the rectangles that controlAt() tests, and until it has shown the
 * controls pointerDown() takes nothing. The pointer calls keep held_, which state() folds into the
 * pedals and arrows. A wheel finger and a mouse on a pedal carry more: an angle that builds up
 * move by move, and a drag from the press point.
 */
#include "platform/UiDriveControls.h"

#include <algorithm>
#include <cmath>

namespace kovel {

void UiDriveControls::layout(ControlScheme scheme, const CanvasScale& c, Rect out[kControls]) {
  for (int i = 0; i < kControls; ++i) out[i] = {};
  const float W = c.width, m = 36;
  // The pictures are square; the pedal inside each is drawn upright.
  out[Gas] = {W - m - 180, m, 180, 180};
  // At a width of 1280 the gas spans x 1064 to 1244 and the brake 872 to 1052, which leaves the
  // gap of 12.
  out[Brake] = {W - m - 180 - 12 - 180, m, 180, 180};
  if (scheme == ControlScheme::TouchButtons) {
    out[Left] = {m, m, 150, 150};
    out[Right] = {m + 150 + 28, m, 150, 150};
  } else if (scheme == ControlScheme::SteeringWheel) {
    out[Wheel] = {m, m, 270, 270};
  }
}

void UiDriveControls::place(bool shown, ControlScheme scheme, const CanvasScale& canvas) {
  // A new scheme also lets go, since a held control may have no rectangle in it. The wheel's angle
  // is kept; state() unwinds it while shown.
  if (!shown || scheme != scheme_) {
    held_.clear();
    wheelFinger_.clear();
    mouseOnPedal_ = false;
  }
  shown_ = shown;
  scheme_ = scheme;
  canvas_ = canvas;
  layout(scheme, canvas, rects_);
}

int UiDriveControls::controlAt(Vec2 p) const {
  for (int i = 0; i < kControls; ++i)
    if (rects_[i].w > 0) {
      if (i == Wheel) {
        // The wheel is hit as a circle, so the corners of its square miss.
        if (glm::distance(p, rects_[i].centre()) <= rects_[i].w / 2) return i;
      } else if (rects_[i].contains(p)) {
        return i;
      }
    }
  return -1;
}

bool UiDriveControls::pointerDown(long long id, Vec2 p) {
  if (!shown_) return false;
  int c = controlAt(p);
  if (c < 0) return false;
  held_[id] = c;
  if (c == Wheel) wheelFinger_[id] = p;
  if (id == kMousePointer) {
    mouseOnPedal_ = c == Gas || c == Brake;
    mouseFrom_ = mouseAt_ = p;
  }
  return true;
}

void UiDriveControls::pointerMove(long long id, Vec2 p) {
  auto it = held_.find(id);
  if (it == held_.end()) return;
  if (it->second == Wheel) {
    Vec2& last = wheelFinger_[id];
    // Adds only the turn since the last move, so a finger that went past the lock steers back as
    // soon as it reverses.
    wheelDegrees_ = std::clamp(wheelDegrees_ + wheelTurnDegrees(rects_[Wheel].centre(), last, p), -kWheelLockDegrees,
                               kWheelLockDegrees);
    last = p;
    return;
  }
  if (id == kMousePointer && mouseOnPedal_) {
    mouseAt_ = p;
    return;
  }
  // A finger sliding from one pedal or arrow onto another moves with it.
  int c = controlAt(p);
  if (c >= 0 && c != Wheel) it->second = c;
  else if (c < 0 && !rects_[it->second].contains(p)) it->second = -1;
}

void UiDriveControls::pointerUp(long long id) {
  held_.erase(id);
  wheelFinger_.erase(id);
  if (id == kMousePointer) mouseOnPedal_ = false;
}

float UiDriveControls::mouseSteer() const {
  if (!mouseOnPedal_) return 0;
  const float dx = mouseAt_.x - mouseFrom_.x;
  // A drag of 86 to the right gives (86 - 12) / 148 = 0.5; copysign makes it -0.5 to the left.
  return std::copysign(std::clamp((std::abs(dx) - kDragDeadZone) / (kDragFullSteer - kDragDeadZone), 0.0f, 1.0f), dx);
}

float UiDriveControls::mousePress() const {
  if (!mouseOnPedal_) return 1;
  // Y points up, so moving down by 30 leaves 0.75; moving up stays at 1.
  return 1 - std::clamp((mouseFrom_.y - mouseAt_.y) / kDragEaseOff, 0.0f, 1.0f);
}

TouchDrive UiDriveControls::state(float dt, float tilt) {
  TouchDrive t;
  if (!shown_) return t;
  bool wheelHeld = false;
  bool fingerGas = false, fingerBrake = false;
  for (auto& [id, c] : held_) {
    t.gas |= c == Gas;
    t.brake |= c == Brake;
    t.left |= c == Left;
    t.right |= c == Right;
    wheelHeld |= c == Wheel;
    // A mouse that pressed an arrow and slid onto a pedal counts as a finger here.
    if (id != kMousePointer || !mouseOnPedal_) fingerGas |= c == Gas, fingerBrake |= c == Brake;
  }
  // A finger presses a pedal all the way; the mouse as far as it says.
  if (!fingerGas) t.gasPress = mousePress();
  if (!fingerBrake) t.brakePress = mousePress();
  t.drag = mouseSteer();
  if (!wheelHeld) {
    float back = 420 * dt;
    // Snaps to 0 within one step, so the wheel can't swing past the centre: with dt 0.02 the step
    // is 8.4, and 5 degrees becomes 0.
    wheelDegrees_ = std::abs(wheelDegrees_) <= back ? 0 : wheelDegrees_ - std::copysign(back, wheelDegrees_);
  }
  t.wheel = wheelDegrees_ / kWheelLockDegrees;
  t.tilt = tilt;
  return t;
}

bool UiDriveControls::held(Control c) const {
  for (auto& [id, h] : held_)
    if (h == c) return true;
  return false;
}

bool UiDriveControls::mouseDragging(Control pedal) const {
  auto it = held_.find(kMousePointer);
  return mouseOnPedal_ && (pedal == Gas || pedal == Brake) && it != held_.end() && it->second == pedal;
}

}  // namespace kovel
