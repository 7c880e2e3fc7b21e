#pragma once
// Draws the world: the sky, every shown object with a renderer through the shown camera of
// highest priority, lit by the scene's sun with a shadow map, in fog. Needs a current GL ES 3
// context.
#include <memory>
#include <span>
#include <string>

#include "platform/Math.h"
#include "platform/UiLayout.h"

namespace kovel {

struct DrawCounts;

class World;
class Object;
class GlTextures;

// The shown camera of highest priority (the first of equals in scene order), or null.
Object* activeCamera(const World& world);

// The view matrix of a camera object: it looks along its own +Z with +X to the right of the
// picture. GL's eye space is right-handed, so X is mirrored, and triangles wind the other way.
glm::mat4 cameraView(Vec3 position, Quat rotation);

// The six planes of a view's clip volume, for testing bounding spheres against it.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProj);
  // Whether any of the sphere can be inside (it may give true for a sphere just outside a corner).
  bool touches(Vec3 centre, float radius) const;

 private:
  glm::vec4 planes_[6];
};

// A second view of the world, from its own eye (a camera's axes: it looks along +Z), left and
// right reversed as a mirror shows them, into `place` of the window (pixels, y up).
struct MirrorView {
  Vec3 eye{0};
  Quat rotation{1, 0, 0, 0};
  float fovDegrees = 25, nearPlane = 0.3f, farPlane = 120;
  Rect place;
};

class Renderer {
 public:
  explicit Renderer(GlTextures& textures);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the meshes. False, with one line in `error`, if it cannot.
  bool init(std::string& error);
  // Draws into the bound framebuffer of `width` x `height` pixels. `covered`: the parts of the
  // window (pixels, y up) that this frame's UI paints over opaquely; nothing of the world is
  // shaded there, so what is left in them is for the UI to paint over.
  void drawWorld(const World& world, int width, int height, std::span<const Rect> covered = {});
  // After drawWorld, what it gathered as seen from `view`, over the window's picture in the
  // view's place: no shadows, nothing past its far plane, nothing gathered again. It goes into
  // the window's own framebuffer with the window's state (no clear, no scissor), so that the
  // driver neither cuts the window's picture in two nor compiles shaders of its own for it.
  void drawMirror(const World& world, const MirrorView& view);
  // Objects drawn by the last drawWorld.
  int drawnObjects() const;
  // The world's pixels per window pixel across (0.25 to 1) from the next drawWorld on: under one,
  // the world is drawn as a smaller picture, then stretched over the window, filtered; what is
  // drawn over it afterwards (the UI) keeps the window's full resolution.
  void setResolutionScale(float scale);
  // Solid things' depth drawn first, alone, so that only their nearest surface is shaded.
  void setDepthPrepass(bool on);
  // The scale the last drawWorld drew at.
  float resolutionScale() const;
  // Whether the last drawWorld found the world as the frame before left it (the view, the light,
  // every thing's mesh, place and look, the UI's opaque parts) and showed that frame's picture
  // again instead of drawing it.
  bool keptPicture() const;
  // Draw calls and triangles submitted since it was made.
  const DrawCounts& drawCounts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kovel
