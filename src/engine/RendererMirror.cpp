#include "engine/RendererMirror.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/UiPainter.h"

namespace kovel {

namespace {
// The frame's border around the picture, its gap from what it keeps clear of and from the
// window's edges, reference pixels.
constexpr float kBorder = 7, kGap = 6, kMargin = 8;
// How far down from the top edge it may go looking for room (reference pixels, in steps), and
// the sizes it tries at each place, of its full size.
constexpr float kDrop = 40, kDropStep = 4, kSlideStep = 4;
constexpr float kSizes[] = {1.0f, 0.9f, 0.8f, 0.7f};
}  // namespace

RearMirror::~RearMirror() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (texture_) glDeleteTextures(1, &texture_);
}

Rect RearMirror::place(const CanvasScale& c, std::span<const Rect> keepClear) {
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

MirrorView RearMirror::viewFrom(Vec3 carPosition, Quat carRotation) {
  MirrorView v;
  // Over the back of the roof: the car's own body stays out of the picture.
  v.eye = carPosition + carRotation * Vec3(0, 1.55f, -2.3f);
  // The car faces its +Z: the mirror looks along its -Z, tipped 4 degrees down to the road.
  v.rotation = carRotation * glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(4.0f), Vec3(1, 0, 0));
  return v;
}

bool RearMirror::make() {
  tried_ = true;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
  }
  return complete;
}

bool RearMirror::drawNext(Renderer& renderer, MirrorView view) {
  if (!tried_) make();
  if (!fbo_) return false;
  if (drawn_ && asked_++ % 2 == 1) return true;
  view.framebuffer = fbo_;
  view.width = kWidth;
  view.height = kHeight;
  renderer.drawMirrorNext(view);
  drawn_ = true;
  return true;
}

void RearMirror::paint(UiPainter& painter, const Rect& frame, float s) const {
  if (!fbo_ || frame.w <= 0) return;
  // The speed readout's colours: a dark blue rim, a white edge, the glass in it.
  painter.rect(frame, {0.11f, 0.25f, 0.52f, 1}, 14 * s);
  const float b = kBorder * s;
  painter.rect({frame.x + 3 * s, frame.y + 3 * s, frame.w - 6 * s, frame.h - 6 * s}, {0.97f, 0.97f, 0.95f, 1}, 11 * s);
  // The picture's first row is its bottom (v 1 at the top), and its right goes to the left.
  painter.image({frame.x + b, frame.y + b, frame.w - 2 * b, frame.h - 2 * b}, texture_, {1, 1, 1, 1}, {1, 1, 0, 0});
}

}  // namespace kovel
