#pragma once
// Where widgets land on the window: the 1280x720 reference canvas scaled to the window, rects
// placed by anchor, pivot, offset and size, and the part of an image its fill amount shows.
// Pure arithmetic; y grows upwards from the bottom-left corner, in canvas and window alike.
#include "platform/Math.h"
#include "platform/Widgets.h"

namespace kovel {

inline constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
  // Whether the two share more than an edge.
  bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool operator==(const Rect&) const = default;
};

// The canvas keeps the reference size in its tighter dimension and grows in the other, so a
// wide phone gets a wider canvas (corners stay corners) and nothing is cut off.
struct CanvasScale {
  float scale = 1;  // window pixels per reference pixel
  float width = kReferenceWidth, height = kReferenceHeight;  // the canvas, reference pixels
};
CanvasScale canvasScale(int windowWidth, int windowHeight);

// A widget's rect inside its parent's, in the parent's units.
Rect placeRect(const RectLayout& layout, const Rect& parent);
Rect scaled(const Rect& r, float s);

// A window point (pixels from the top-left corner, as the window system gives them) on the
// canvas (reference pixels, y up).
Vec2 windowToCanvas(float x, float y, int windowHeight, float scale);

// The drawable's pixels per window unit along x and y. The window system gives mouse positions in
// window units, which on a high-density screen are two or more pixels each (a window of 640x360
// units drawn in 1280x720 pixels); the game lays out and hit-tests in pixels. 1 where a size is
// unknown.
Vec2 pixelsPerWindowUnit(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

// The part of `r` an image with fill amount `fill` shows, and the texture coordinates of that
// part (u0, v0 top-left, u1, v1 bottom-right, v = 0 at the picture's top). Radial fills show the
// whole rect and cut the pie in the shader.
struct FillPart {
  Rect rect;
  glm::vec4 uv{0, 0, 1, 1};
};
FillPart fillPart(const Rect& r, Image::FillMode mode, float fill);

// The nine pieces of a picture drawn with fixed corners: corner size `border` in pixels of the
// destination (shrunk to fit) and `texBorder` as a fraction of the texture.
struct Slice {
  Rect rect;
  glm::vec4 uv;
};
int nineSlice(const Rect& r, float border, float texBorderU, float texBorderV, Slice out[9]);

// The value a slider takes with the pointer at canvas x.
float sliderValueAt(const Rect& track, float x, float minimum, float maximum);

}  // namespace kovel
