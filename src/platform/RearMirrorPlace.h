#pragma once
// Where the rear-view mirror's frame goes on the screen, part of the session's layout: the house
// panels keep clear of it, headless too.
#include <span>

#include "platform/UiLayout.h"

namespace kovel::rearMirror {

// The glass's size at a window of 1280x720, reference pixels.
inline constexpr float kWidth = 256, kHeight = 80;
// The frame's border around the glass, reference pixels.
inline constexpr float kBorder = 6;

// The mirror's frame on a canvas of `canvas` (reference pixels, y up): at the top, as near the
// middle as it goes clear of every rectangle of `keepClear`, smaller where room is short; a
// zero rect where there is none.
Rect place(const CanvasScale& canvas, std::span<const Rect> keepClear);
// The frame never comes near a rectangle that lies wholly below this height (reference pixels, y
// up): such a one may be left out of `keepClear`.
float searchFloor(const CanvasScale& canvas);

}  // namespace kovel::rearMirror
