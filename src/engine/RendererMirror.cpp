#include "engine/RendererMirror.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/UiPainter.h"

namespace kovel::rearMirror {

MirrorView viewFrom(Vec3 carPosition, Quat carRotation, const Rect& frame, float s) {
  MirrorView v;
  // Over the back of the roof: the car's own body stays out of the picture.
  v.eye = carPosition + carRotation * Vec3(0, 1.55f, -2.3f);
  // The car faces its +Z: the mirror looks along its -Z, tipped 4 degrees down to the road.
  v.rotation = carRotation * glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(4.0f), Vec3(1, 0, 0));
  const float b = kBorder * s;
  v.place = {frame.x + b, frame.y + b, frame.w - 2 * b, frame.h - 2 * b};
  return v;
}

void paintFrame(UiPainter& painter, const Rect& frame, float s) {
  // The speed readout's colours, drawn as the fields' frames are: a dark blue rim outside a
  // white edge, open over the glass.
  auto ring = [&](const Rect& o, float width, Colour c) {
    const float t = width * s;
    painter.rect({o.x, o.y, o.w, t}, c);
    painter.rect({o.x, o.y + o.h - t, o.w, t}, c);
    painter.rect({o.x, o.y + t, t, o.h - 2 * t}, c);
    painter.rect({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, c);
  };
  ring(frame, 3, {0.11f, 0.25f, 0.52f, 1});
  ring({frame.x + 3 * s, frame.y + 3 * s, frame.w - 6 * s, frame.h - 6 * s}, kBorder - 3, {0.97f, 0.97f, 0.95f, 1});
}

}  // namespace kovel::rearMirror
