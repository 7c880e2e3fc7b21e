#include "platform/RearMirrorPlace.h"

#include <vector>

namespace kovel::rearMirror {

namespace {
// The frame's gap from what it keeps clear of and from the window's edges, reference pixels.
constexpr float kGap = 6, kMargin = 8;
// How far down from the top edge it may go looking for room (reference pixels, in steps), and
// the sizes it tries at each place, of its full size.
constexpr float kDrop = 40, kDropStep = 4, kSlideStep = 4;
constexpr float kSizes[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
}  // namespace

float searchFloor(const CanvasScale& c) { return c.height - kMargin - kDrop - (kHeight * kSizes[0] + 2 * kBorder) - kGap; }

Rect place(const CanvasScale& c, std::span<const Rect> keepClear) {
  // What it keeps clear of, with the gap around each; for each row tried, only those that reach
  // into the row are looked at as the frame slides along it.
  static thread_local std::vector<Rect> around, inRow;  // kept from call to call: no allocation
  around.clear();
  for (const Rect& k : keepClear) around.push_back({k.x - kGap, k.y - kGap, k.w + 2 * kGap, k.h + 2 * kGap});
  // Higher first, then larger, then nearer the middle: it stays in the top row, where it is
  // looked for, and keeps its place while the texts below it come and go.
  for (float drop = 0; drop <= kDrop; drop += kDropStep)
    for (float size : kSizes) {
      const float w = kWidth * size + 2 * kBorder, h = kHeight * size + 2 * kBorder;
      const float y = c.height - kMargin - drop - h;
      if (y < kMargin) continue;
      inRow.clear();
      for (const Rect& k : around)
        if (y < k.y + k.h && k.y < y + h) inRow.push_back(k);
      for (float d = 0; d <= c.width / 2; d += kSlideStep)
        for (float side : {-1.0f, 1.0f}) {
          const Rect r{(c.width - w) / 2 + side * d, y, w, h};
          if (r.x < kMargin || r.x + r.w > c.width - kMargin) continue;
          bool clear = true;
          for (const Rect& k : inRow)
            if (r.overlaps(k)) {
              clear = false;
              break;
            }
          if (clear) return r;
        }
    }
  return {};
}

}  // namespace kovel::rearMirror
