#pragma once
// The rear-view mirror: a small second view of what is behind the player's car, drawn cheaply
// (a 256x80 picture every second frame, no shadows, a short far plane) from the world the frame has just gathered,
// shown at the top of the window in a frame where the HUD leaves room, left and right reversed
// as a real mirror shows them. Needs a current GL ES 3 context.
#include <GLES3/gl3.h>

#include <span>

#include "engine/Renderer.h"
#include "platform/Math.h"
#include "platform/MirrorSetting.h"
#include "platform/UiLayout.h"

namespace kovel {

class UiPainter;

class RearMirror {
 public:
  static constexpr int kWidth = 256, kHeight = 80;  // the picture's pixels

  RearMirror() = default;
  ~RearMirror();
  RearMirror(const RearMirror&) = delete;
  RearMirror& operator=(const RearMirror&) = delete;

  // The mirror's frame on a canvas of `canvas` (reference pixels, y up): at the top, as near the
  // middle as it goes clear of every rectangle of `keepClear`, smaller where room is short; a
  // zero rect where there is none.
  static Rect place(const CanvasScale& canvas, std::span<const Rect> keepClear);
  // The view from the top of the car's back, looking back along the road and a little down.
  static MirrorView viewFrom(Vec3 carPosition, Quat carRotation);

  // Asks the renderer to draw `view` into the mirror's picture with the next world it draws,
  // every second time it is asked (the picture is small and far from the eye's focus: half the
  // frame rate halves its cost, and is not seen). False while there is no picture to show.
  bool drawNext(Renderer& renderer, MirrorView view);
  // The frame at `frame` (window pixels, y up) and the picture in it, reversed left to right,
  // into the painter; `scale` is window pixels per reference pixel.
  void paint(UiPainter& painter, const Rect& frame, float scale) const;

 private:
  bool make();
  GLuint texture_ = 0, depth_ = 0, fbo_ = 0;
  bool tried_ = false, drawn_ = false;
  unsigned asked_ = 0;
};

}  // namespace kovel
