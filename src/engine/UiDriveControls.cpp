#include "engine/UiDriveControls.h"

#include <algorithm>
#include <cmath>

#include "engine/GlTextures.h"
#include "engine/InputDevices.h"
#include "engine/TextRenderer.h"
#include "platform/Language.h"
#include "engine/UiPainter.h"

namespace kovel {

void UiDriveControls::layout(ControlScheme scheme, const CanvasScale& c, Rect out[kControls], bool rightToLeft) {
  for (int i = 0; i < kControls; ++i) out[i] = {};
  const float W = c.width, m = 36;
  // The pictures are square; the pedal inside each is drawn upright.
  out[Gas] = {W - m - 180, m, 180, 180};
  out[Brake] = {W - m - 180 - 12 - 180, m, 180, 180};
  if (scheme == ControlScheme::TouchButtons) {
    out[Left] = {m, m, 150, 150};
    out[Right] = {m + 150 + 28, m, 150, 150};
  } else if (scheme == ControlScheme::SteeringWheel) {
    out[Wheel] = {m, m, 270, 270};
  }
  // Left of the speed readout (170 wide, 116 from the right edge and 24 from the top, 76 high).
  const float H = c.height, arrow = 64, speedLeft = W - 116 - 170;
  out[SignalRight] = {speedLeft - 14 - arrow, H - 24 - 76 + (76 - arrow) / 2, arrow, arrow};
  out[SignalLeft] = {out[SignalRight].x - 10 - arrow, out[SignalRight].y, arrow, arrow};
  if (rightToLeft) {
    const float leftX = W - out[SignalRight].x - arrow;
    out[SignalRight].x = W - out[SignalLeft].x - arrow;
    out[SignalLeft].x = leftX;
  }
}

void UiDriveControls::place(bool shown, ControlScheme scheme, const CanvasScale& canvas, bool rightToLeft) {
  if (!shown || scheme != scheme_) {
    held_.clear();
    wheelFinger_.clear();
    mouseOnPedal_ = false;
  }
  shown_ = shown;
  scheme_ = scheme;
  canvas_ = canvas;
  layout(scheme, canvas, rects_, rightToLeft);
}

int UiDriveControls::controlAt(Vec2 p) const {
  for (int i = 0; i < kControls; ++i)
    if (rects_[i].w > 0) {
      if (i == Wheel) {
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
  if (c == SignalLeft || c == SignalRight) {
    // A tap works the stalk; the button holds nothing.
    signalPressed_ = c == SignalLeft ? Signal::Left : Signal::Right;
    return true;
  }
  held_[id] = c;
  if (c == Wheel) wheelFinger_[id] = p;
  if (id == InputDevices::kMouse) {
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
    wheelDegrees_ = std::clamp(wheelDegrees_ + wheelTurnDegrees(rects_[Wheel].centre(), last, p), -kWheelLockDegrees,
                               kWheelLockDegrees);
    last = p;
    return;
  }
  if (id == InputDevices::kMouse && mouseOnPedal_) {
    mouseAt_ = p;
    return;
  }
  // A finger sliding from one pedal or arrow onto another moves with it.
  int c = controlAt(p);
  if (c == SignalLeft || c == SignalRight) c = -1;
  if (c >= 0 && c != Wheel) it->second = c;
  else if (c < 0 && !rects_[it->second].contains(p)) it->second = -1;
}

void UiDriveControls::pointerUp(long long id) {
  held_.erase(id);
  wheelFinger_.erase(id);
  if (id == InputDevices::kMouse) mouseOnPedal_ = false;
}

float UiDriveControls::mouseSteer() const {
  if (!mouseOnPedal_) return 0;
  const float dx = mouseAt_.x - mouseFrom_.x;
  return std::copysign(std::clamp((std::abs(dx) - kDragDeadZone) / (kDragFullSteer - kDragDeadZone), 0.0f, 1.0f), dx);
}

float UiDriveControls::mousePress() const {
  if (!mouseOnPedal_) return 1;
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
    if (id != InputDevices::kMouse || !mouseOnPedal_) fingerGas |= c == Gas, fingerBrake |= c == Brake;
  }
  // A finger presses a pedal all the way; the mouse as far as it says.
  if (!fingerGas) t.gasPress = mousePress();
  if (!fingerBrake) t.brakePress = mousePress();
  t.drag = mouseSteer();
  if (!wheelHeld) {
    float back = 420 * dt;
    wheelDegrees_ = std::abs(wheelDegrees_) <= back ? 0 : wheelDegrees_ - std::copysign(back, wheelDegrees_);
  }
  t.wheel = wheelDegrees_ / kWheelLockDegrees;
  t.tilt = tilt;
  return t;
}

// An indicator's arrow on a dark plate: bright green while its lamps are alight, a darker
// green between the flashes, grey while it is off.
void UiDriveControls::drawSignal(UiPainter& painter, const GlTexture& tex, const Rect& r, Signal side) const {
  painter.rect(r, {0.05f, 0.08f, 0.15f, 0.55f}, r.w * 0.18f);
  const bool on = signalOn_ == side;
  const Colour colour = !on ? Colour{0.55f, 0.58f, 0.62f, 0.8f}
                        : signalLit_ ? Colour{0.2f, 1.0f, 0.3f, 1.0f}
                                     : Colour{0.1f, 0.35f, 0.12f, 0.9f};
  const float inset = r.w * 0.12f;
  painter.image({r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset}, tex.id, colour);
}

void UiDriveControls::draw(UiPainter& painter, GlTextures& textures, TextRenderer& text, bool tiltAvailable) {
  if (!shown_) return;
  const float s = canvas_.scale;
  auto heldControl = [&](int c) {
    for (auto& [id, h] : held_)
      if (h == c) return true;
    return false;
  };
  const char* pictures[kControls] = {"pedal_gas.png", "pedal_brake.png", "arrow_left.png", "arrow_right.png",
                                     "steering_wheel.png", "arrow_left.png", "arrow_right.png"};
  for (int i = 0; i < kControls; ++i) {
    if (rects_[i].w <= 0) continue;
    if (i == SignalLeft || i == SignalRight) {
      drawSignal(painter, textures.get(pictures[i]), scaled(rects_[i], s), i == SignalLeft ? Signal::Left : Signal::Right);
      continue;
    }
    Rect r = scaled(rects_[i], s);
    bool held = heldControl(i);
    const GlTexture& tex = textures.get(pictures[i]);
    UiPainter::Quad q;
    q.rect = r;
    q.texture = tex.id;
    q.colour = held ? Colour{0.78f, 0.78f, 0.78f, 0.95f} : Colour{1, 1, 1, 0.85f};
    if (i == Wheel) {
      q.degrees = wheelDegrees_;
      q.shape = UiPainter::Shape::Circle;
    } else if (held) {
      // Pressed: a little smaller.
      q.rect = {r.x + r.w * 0.04f, r.y + r.h * 0.04f, r.w * 0.92f, r.h * 0.92f};
    }
    painter.draw(q);
    if (held && mouseOnPedal_ && (i == Gas || i == Brake) && held_.count(InputDevices::kMouse) &&
        held_.at(InputDevices::kMouse) == i) {
      // Where the mouse pressed and how far it steers: a bar out to the pointer's side.
      const Vec2 from = mouseFrom_ * s;
      const float steer = mouseSteer(), bar = 10 * s;
      const float reach = steer * (kDragFullSteer - kDragDeadZone) * s;
      painter.rect({std::min(from.x, from.x + reach) - bar / 2, from.y - bar / 2, std::abs(reach) + bar, bar},
                   {1, 1, 1, 0.8f}, bar / 2);
      painter.rect({from.x + reach - bar, from.y - bar, 2 * bar, 2 * bar}, {0.15f, 0.45f, 0.95f, 0.95f}, bar);
    }
    if (tex.missing) {
      // A stand-in picture: say what the control is.
      const char* names[kControls] = {"GAS", "BRAKE", "<", ">", "WHEEL"};
      if (auto* t = text.get(names[i], static_cast<int>(28 * s), true)) {
        Vec2 c = r.centre();
        text.draw(painter, *t, c.x - t->width / 2.0f, c.y - t->height / 2.0f, {0.1f, 0.1f, 0.1f, 1});
      }
    }
  }
  if (scheme_ == ControlScheme::Tilt && !tiltAvailable) {
    const std::string_view warning = translated(
        text.language().code, N_("Tilt steering: this device has no tilt sensor; steer with the arrow keys or a gamepad"));
    if (auto* t = text.get(warning, static_cast<int>(18 * s), false)) {
      Rect r{36 * s, 40 * s, float(t->width), float(t->height)};
      painter.rect({r.x - 10 * s, r.y - 6 * s, r.w + 20 * s, r.h + 12 * s}, {0, 0, 0, 0.45f}, 10 * s);
      text.draw(painter, *t, r.x, r.y, {1, 1, 1, 1});
    }
  }
}

}  // namespace kovel
