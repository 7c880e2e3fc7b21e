#include "engine/RendererMirror.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/UiPainter.h"

namespace kovel::rearMirror {

namespace {
// The frame's border around the glass, its gap from what it keeps clear of and from the
// window's edges, reference pixels.
constexpr float kBorder = 6, kGap = 6, kMargin = 8;
// How far down from the top edge it may go looking for room (reference pixels, in steps), and
// the sizes it tries at each place, of its full size.
constexpr float kDrop = 40, kDropStep = 4, kSlideStep = 4;
constexpr float kSizes[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
}  // namespace

Rect place(const CanvasScale& c, std::span<const Rect> keepClear) {
  auto fits = [&](const Rect& r) {
    if (r.x < kMargin || r.x + r.w > c.width - kMargin || r.y < kMargin) return false;
    for (const Rect& k : keepClear)
      if (r.overlaps({k.x - kGap, k.y - kGap, k.w + 2 * kGap, k.h + 2 * kGap})) return false;
    return true;
  };
  // Higher first, then larger, then nearer the middle: it stays in the top row, where it is
  // looked for, and keeps its place while the texts below it come and go.
  for (float drop = 0; drop <= kDrop; drop += kDropStep)
    for (float size : kSizes) {
      const float w = kWidth * size + 2 * kBorder, h = kHeight * size + 2 * kBorder;
      const float y = c.height - kMargin - drop - h;
      for (float d = 0; d <= c.width / 2; d += kSlideStep)
        for (float side : {-1.0f, 1.0f}) {
          const Rect r{(c.width - w) / 2 + side * d, y, w, h};
          if (fits(r)) return r;
        }
    }
  return {};
}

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
