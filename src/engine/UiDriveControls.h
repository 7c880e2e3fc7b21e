#pragma once
// Drawing the on-screen driving controls where the session placed them: the pedals, the arrows or
// the wheel, pressed in while held, the mouse's drag on a pedal, and a line where tilt steering
// has no sensor.
#include "platform/UiDriveControls.h"

namespace kovel {

class UiPainter;
class GlTextures;
class TextRenderer;

void drawDriveControls(const UiDriveControls& controls, UiPainter& painter, GlTextures& textures, TextRenderer& text,
                       bool tiltAvailable);

}  // namespace kovel
