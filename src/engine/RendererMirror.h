#pragma once
// The rear-view mirror: a small second view of what is behind the player's car, drawn cheaply
// (about 256x80 pixels, no shadows, a short far plane) from the world the frame has just
// gathered, straight into the window at the top where the HUD leaves room, in a frame, left and
// right reversed as a real mirror shows them. Needs a current GL ES 3 context.
#include <span>

#include "engine/Renderer.h"
#include "platform/Math.h"
#include "platform/MirrorSetting.h"
#include "platform/RearMirrorPlace.h"
#include "platform/UiLayout.h"

namespace kovel {

class UiPainter;

namespace rearMirror {

// The view from the top of the car's back, looking back along the road and a little down, into
// the glass of the frame at `frame` (window pixels, y up; `scale` window pixels per reference
// pixel).
MirrorView viewFrom(Vec3 carPosition, Quat carRotation, const Rect& frame, float scale);
// The frame around the glass, open in the middle, into the painter.
void paintFrame(UiPainter& painter, const Rect& frame, float scale);

}  // namespace rearMirror
}  // namespace kovel
