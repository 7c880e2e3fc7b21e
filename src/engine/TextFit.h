#pragma once
// How big a widget's text is drawn so that it stays inside the widget's box, in every language:
// a button's label on one line, shrunk to the button's width; a text wrapped to its box's width,
// shrunk until its lines fit the box. The window draws by these rules and the tests measure every
// catalogue message by them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Language.h"
#include "platform/UiLayout.h"

namespace kovel {

// A box's height may take this much more than itself: line spacing carries leading above and
// below the letters, which may reach over the box's edge without touching what is next to it.
inline constexpr float kTextHeightSlack = 1.3f;
// Shrinking stops here: below it a text is too small to read, and counts as running out of its box.
inline constexpr float kSmallestShrink = 0.6f;
// Nastaliq sets its words on a slant that stacks their letters down through a line of 2.5 em
// (Latin's is 1.16 em), and its ink reaches further: kept inside the same boxes, it must be drawn
// at fewer pixels, which read as large as the others'.
inline float smallestShrink(Writing w) { return w == Writing::Urdu ? 0.45f : kSmallestShrink; }

// A label's pixel size once its ink (`inkHeight` tall at `px`) is kept inside a button `h` high.
inline int inkFitPixels(int px, float inkHeight, float h) {
  return inkHeight > h && inkHeight > 0 ? std::max(4, static_cast<int>(px * h / inkHeight)) : px;
}

// The label's pixel size in a button `w` x `h` window pixels at canvas scale `scale`;
// `widthAt(px)` is the label's one-line width.
template <class WidthAt>
int labelPixels(float w, float h, float scale, WidthAt widthAt) {
  float size = std::min(h / scale * 0.42f, 34.0f);
  int px = static_cast<int>(size * scale);
  float width = widthAt(px);
  if (width > w * 0.9f && width > 0) px = std::max(6, static_cast<int>(px * w * 0.9f / width));
  return px;
}

// Where a button's label goes: centred on the button, unless pictures at its ends (an icon) leave
// it less room there; then centred in the room between them. `width` is what it may take.
struct LabelRoom {
  float centre = 0, width = 0;
};
inline LabelRoom labelRoom(const Rect& button, const std::vector<Rect>& pictures, float labelWidth) {
  float left = button.x, right = button.x + button.w, mid = button.x + button.w / 2;
  for (const Rect& p : pictures) {
    if (p.y > button.y + button.h || p.y + p.h < button.y || p.w >= button.w * 0.6f) continue;  // not an end piece
    if (p.x + p.w / 2 < mid) left = std::max(left, p.x + p.w);
    else right = std::min(right, p.x);
  }
  float symmetric = 2 * std::min(mid - left, right - mid);
  if (labelWidth <= symmetric * 0.9f) return {mid, symmetric};
  return {(left + right) / 2, right - left};
}

// A button's label: its pixel size and the room it is centred in.
struct LabelPlace {
  int px = 0;
  LabelRoom room;
};
template <class WidthAt>
LabelPlace placeLabel(const Rect& button, const std::vector<Rect>& pictures, float scale, WidthAt widthAt) {
  int px = labelPixels(button.w, button.h, scale, widthAt);
  LabelRoom room = labelRoom(button, pictures, widthAt(px));
  return {labelPixels(room.width, button.h, scale, widthAt), room};
}

struct TextFit {
  int px = 0;
  int wrap = 0;  // wrap width in pixels, 0 for one line
  bool fits = false;
};

// A text of `px0` pixels in a box `w` x `h`; `sizeAt(px, wrap, width, height)` lays it out; it
// shrinks down to `smallest` of `px0`.
template <class SizeAt>
TextFit fitText(int px0, float w, float h, SizeAt sizeAt, float smallest = kSmallestShrink) {
  TextFit f;
  for (int px = px0;; px = std::max(4, static_cast<int>(px * 0.9f))) {
    float width = 0, height = 0;
    sizeAt(px, 0, width, height);
    f = {px, 0, false};
    if (width > w) {
      f.wrap = static_cast<int>(std::max(8.0f, w));
      sizeAt(px, f.wrap, width, height);
    }
    f.fits = width <= w + 1 && height <= h * kTextHeightSlack;
    if (f.fits || px <= 4 || px < px0 * smallest) return f;
  }
}

}  // namespace kovel
