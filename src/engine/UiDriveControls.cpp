/*
 * Draws the driving controls over the game from the state UiDriveControls holds, changing none of
 * it. Each placed control gets its picture, then the mouse's drag mark and, if the picture is
 * missing, a text label; the tilt warning comes last. Positions are in canvas units and are
 * multiplied by the canvas scale on the way to pixels.
 */
#include "engine/UiDriveControls.h"

#include <algorithm>
#include <cmath>

#include "engine/GlTextures.h"
#include "engine/TextRenderer.h"
#include "engine/UiPainter.h"
#include "platform/Language.h"

namespace kovel {

void drawDriveControls(const UiDriveControls& controls, UiPainter& painter, GlTextures& textures, TextRenderer& text,
                       bool tiltAvailable) {
  using C = UiDriveControls;
  if (!controls.shown()) return;
  const float s = controls.canvas().scale;
  // Indexed by the Control value, as the labels below are, so both lists must keep the enum's
  // order.
  const char* pictures[C::kControls] = {"pedal_gas.png", "pedal_brake.png", "arrow_left.png", "arrow_right.png",
                                     "steering_wheel.png"};
  for (int i = 0; i < C::kControls; ++i) {
    const auto control = static_cast<C::Control>(i);
    // A control without width has no place in the current layout.
    if (controls.rect(control).w <= 0) continue;
    Rect r = scaled(controls.rect(control), s);
    bool held = controls.held(control);
    const GlTexture& tex = textures.get(pictures[i]);
    UiPainter::Quad q;
    q.rect = r;
    q.texture = tex.id;
    q.colour = held ? Colour{0.78f, 0.78f, 0.78f, 0.95f} : Colour{1, 1, 1, 0.85f};
    if (i == C::Wheel) {
      q.degrees = controls.wheelDegrees();
      q.shape = UiPainter::Shape::Circle;
    } else if (held) {
      // Pressed: a little smaller.
      q.rect = {r.x + r.w * 0.04f, r.y + r.h * 0.04f, r.w * 0.92f, r.h * 0.92f};
    }
    painter.draw(q);
    if (held && controls.mouseDragging(control)) {
      // Where the mouse pressed and how far it steers: a bar out to the pointer's side.
      const Vec2 from = controls.mouseFrom() * s;
      const float steer = controls.mouseSteer(), bar = 10 * s;
      // Signed, negative to the left, hence the min and abs below. From x = 200 with a reach of
      // -50 and a bar of 10, the bar covers 145 to 205, half its thickness past each end.
      const float reach = steer * (C::kDragFullSteer - C::kDragDeadZone) * s;
      painter.rect({std::min(from.x, from.x + reach) - bar / 2, from.y - bar / 2, std::abs(reach) + bar, bar},
                   {1, 1, 1, 0.8f}, bar / 2);
      // A square whose radius is half its side, so a round knob, centred on the bar's far end.
      painter.rect({from.x + reach - bar, from.y - bar, 2 * bar, 2 * bar}, {0.15f, 0.45f, 0.95f, 0.95f}, bar);
    }
    if (tex.missing) {
      // A stand-in picture: say what the control is.
      const char* names[C::kControls] = {"GAS", "BRAKE", "<", ">", "WHEEL"};
      if (auto* t = text.get(names[i], static_cast<int>(28 * s), true)) {
        Vec2 c = r.centre();
        text.draw(painter, *t, c.x - t->width / 2.0f, c.y - t->height / 2.0f, {0.1f, 0.1f, 0.1f, 1});
      }
    }
  }
  if (controls.scheme() == ControlScheme::Tilt && !tiltAvailable) {
    const std::string_view warning = translated(
        text.language().code, N_("Tilt steering: this device has no tilt sensor; steer with the arrow keys or a gamepad"));
    if (auto* t = text.get(warning, static_cast<int>(18 * s), false)) {
      Rect r{36 * s, 40 * s, float(t->width), float(t->height)};
      // The panel is drawn first, 10 units wider than the text on each side and 6 taller above and
      // below.
      painter.rect({r.x - 10 * s, r.y - 6 * s, r.w + 20 * s, r.h + 12 * s}, {0, 0, 0, 0.45f}, 10 * s);
      text.draw(painter, *t, r.x, r.y, {1, 1, 1, 1});
    }
  }
}

}  // namespace kovel
