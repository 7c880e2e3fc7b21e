#pragma once
// The sun's shadow map, kept between frames for the scenery that does not move. The sun's view
// moves in steps of many texels (sunView), so for most frames it stays put; the still casters
// are drawn into a kept map only when it moves or the still scenery changes. Each frame the
// moving casters (cars) are drawn into the sampled map over a copy of the kept one: only the
// squares they covered last frame are copied back, so a frame writes a few thousand texels
// instead of the whole map. Needs a current GL ES 3 context.
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace kovel {

// The sun's view and projection over a square of `half` metres each side of `focus`, `depth`
// metres deep along `sunDir`, on a map of `texels` a side. The view's place is snapped to
// whole steps of `stepTexels` texels (across and along the sun), so that it stays the same
// while the focus moves within a step, and the texels stay in the same place on the ground
// when it moves on (shadow edges do not crawl).
glm::mat4 sunView(Vec3 focus, Vec3 sunDir, int texels, float half, float depth, int stepTexels);

class ShadowMaps {
 public:
  ShadowMaps() = default;
  ~ShadowMaps();
  ShadowMaps(const ShadowMaps&) = delete;
  ShadowMaps& operator=(const ShadowMaps&) = delete;

  // False when the driver cannot draw into a depth texture: the world is drawn unshadowed.
  bool init(int size);
  bool ready() const { return sampledFbo_ != 0; }
  int size() const { return size_; }
  void resize(int size);
  // The map the lit shader samples, with depth comparison.
  GLuint texture() const { return sampled_; }

  // Starts a frame's shadow pass for the sun's matrix `light` and the still scenery's
  // `generation` (which changes whenever it changes). True when the still casters must be drawn
  // now: the kept map is then bound, cleared, with its viewport set.
  bool beginStill(const glm::mat4& light, std::uint64_t generation);
  // Then binds the sampled map, made equal to the kept one, for the moving casters.
  void beginMoving();
  // A moving caster about to be drawn, by its bounding sphere: the texels it may cover are
  // copied back from the kept map next frame.
  void markMoving(Vec3 centre, float radius);
  // Forgets the kept map (a lost context, a new scene): the next frame draws it again.
  void invalidate() { keptValid_ = false; }

 private:
  struct Square {
    GLint x0, y0, x1, y1;
  };
  void allocate();

  GLuint sampled_ = 0, kept_ = 0, sampledFbo_ = 0, keptFbo_ = 0;
  int size_ = 0;
  bool keptValid_ = false, fullCopy_ = true;
  glm::mat4 light_{0.0f};
  std::uint64_t generation_ = 0;
  // Squares of the sampled map the moving casters wrote since it was last made equal to the
  // kept one (kept between frames: a frame allocates nothing once it has grown).
  std::vector<Square> written_;
};

}  // namespace kovel
