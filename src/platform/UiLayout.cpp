/*
 * Turns window sizes and widget layouts into canvas rectangles, and rectangles into the pieces and
 * values that drawing and dragging need. The scale from canvasScale is what windowToCanvas divides
 * by, and its canvas size is the outermost rectangle that UiScreen places widgets in. The
 * functions keep no state, so each result depends on the arguments alone.
 */
#include "platform/UiLayout.h"

#include <algorithm>

namespace kovel {

CanvasScale canvasScale(int windowWidth, int windowHeight) {
  CanvasScale c;
  // At least 1 each way, so a window of size 0 still gives a positive scale to divide by.
  float w = static_cast<float>(std::max(1, windowWidth)), h = static_cast<float>(std::max(1, windowHeight));
  // A 2400x1080 window gives min(1.875, 1.5) = 1.5, hence a canvas of 1600x720.
  c.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  c.width = w / c.scale;
  c.height = h / c.scale;
  return c;
}

Rect placeRect(const RectLayout& l, const Rect& parent) {
  Rect r;
  r.w = l.size.x;
  r.h = l.size.y;
  r.x = parent.x + l.anchor.x * parent.w + l.offset.x - l.pivot.x * r.w;
  r.y = parent.y + l.anchor.y * parent.h + l.offset.y - l.pivot.y * r.h;
  return r;
}

Rect scaled(const Rect& r, float s) { return {r.x * s, r.y * s, r.w * s, r.h * s}; }

Vec2 windowToCanvas(float x, float y, int windowHeight, float scale) {
  return {x / scale, (static_cast<float>(windowHeight) - y) / scale};
}

Vec2 pixelsPerWindowUnit(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  auto ratio = [](int window, int drawable) {
    return window > 0 && drawable > 0 ? static_cast<float>(drawable) / static_cast<float>(window) : 1.0f;
  };
  return {ratio(windowWidth, drawableWidth), ratio(windowHeight, drawableHeight)};
}

FillPart fillPart(const Rect& r, Image::FillMode mode, float fill) {
  float f = std::clamp(fill, 0.0f, 1.0f);
  FillPart p{r, {0, 0, 1, 1}};
  switch (mode) {
    case Image::FillMode::Horizontal:  // from the left
      p.rect.w = r.w * f;
      p.uv = {0, 0, f, 1};
      break;
    case Image::FillMode::Vertical:  // from the bottom
      p.rect.h = r.h * f;
      // v runs down while y runs up, so a fill of 0.25 keeps the bottom quarter with v from 0.75
      // to 1.
      p.uv = {0, 1 - f, 1, 1};
      break;
    case Image::FillMode::Radial: break;
  }
  return p;
}

int nineSlice(const Rect& r, float border, float tu, float tv, Slice out[9]) {
  // A 40x20 rect with border 16 gets b = 10: the middle row has no height and is skipped, leaving
  // six pieces.
  float b = std::min({border, r.w / 2, r.h / 2});
  float xs[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
  float ys[4] = {r.y + r.h, r.y + r.h - b, r.y + b, r.y};  // top to bottom
  float us[4] = {0, tu, 1 - tu, 1};
  float vs[4] = {0, tv, 1 - tv, 1};
  int n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect piece{xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]};
      if (piece.w <= 0 || piece.h <= 0) continue;
      out[n++] = {piece, {us[i], vs[j], us[i + 1], vs[j + 1]}};
    }
  return n;
}

float sliderValueAt(const Rect& track, float x, float minimum, float maximum) {
  if (track.w <= 0) return minimum;
  float t = std::clamp((x - track.x) / track.w, 0.0f, 1.0f);
  return minimum + t * (maximum - minimum);
}

}  // namespace kovel
