#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>
#include <vector>

#include "engine/GlProgram.h"
#include "engine/GlTextures.h"
#include "engine/RendererShadow.h"
#include "engine/Shapes.h"
#include "engine/StaticBatches.h"
#include "platform/Rendering.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {

// The lit shaders come in variants, chosen by what is drawn (see LitKind): the software
// rasteriser pays for every operation of a fragment shader on every pixel, branches included,
// so each variant does only what its things need. Whatever is the same across a triangle is
// worked out per vertex: how the vertex's paint takes the texture, the place in the shadow map
// (the sun's view is orthographic) and, on flat-faced things (FLAT), the light itself.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 4) in float aPaint;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLight;
uniform mat3 uNormal;
uniform vec4 uUv;  // scale xy, offset zw
uniform vec3 uSunDir;
uniform vec4 uColour;
uniform float uAmbient;
invariant gl_Position;  // the depth pre-pass must land on the same depths
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;     // times the texture's colour and alpha as far as vTexUse says
out vec2 vTexUse;
out vec3 vShadowPos;  // in the shadow map: xy its texture place, z the depth to compare, biased
#ifdef FLAT
out vec2 vLit;        // the sky's light and the sun's before the shadow
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vec3 n = normalize(uNormal * aNormal);
  vNormal = n;
  vUv = aUv * uUv.xy + uUv.zw;
  // Paint 0: the vertex's own colour; 1: the material's colour and texture over it; 2: the
  // vertex's colour with the texture's and the material's alpha.
  if (aPaint < 0.5) {
    vColour = aColour;
    vTexUse = vec2(0.0);
  } else if (aPaint < 1.5) {
    vColour = uColour * aColour;
    vTexUse = vec2(1.0);
  } else {
    vColour = vec4(aColour.rgb, aColour.a * uColour.a);
    vTexUse = vec2(0.0, 1.0);
  }
  float ndl = max(dot(n, -uSunDir), 0.0);
  vShadowPos = (uLight * w).xyz * 0.5 + 0.5;
  vShadowPos.z -= 0.0015 + 0.002 * (1.0 - ndl);
#ifdef FLAT
  vLit = vec2(uAmbient * (0.85 + 0.15 * n.y), (1.0 - uAmbient) * ndl);
#endif
  gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec2 vTexUse;
in vec3 vShadowPos;
#ifdef FLAT
in vec2 vLit;
#endif
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform float uAmbient;
uniform vec3 uFogColour;
uniform vec2 uFog;  // start, 1 / (end - start)
uniform vec3 uEye;
uniform float uUnlit;
uniform float uAlphaCut;
uniform float uUseShadow;
out vec4 fragColour;
float shadowAt() {
  vec3 p = vShadowPos;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One linear-filtered comparison: the four nearest texels, blended.
  return mix(1.0, texture(uShadow, p), uUseShadow);
}
void main() {
#ifdef TEXTURED
  vec4 tex = texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  vec4 base = vColour * vec4(mix(vec3(1.0), tex.rgb, vTexUse.x), mix(1.0, tex.a, vTexUse.y));
#else
  vec4 base = vColour;
#endif
  base.a = clamp(base.a, 0.0, 1.0);
#ifdef ALPHA_CUT
  if (base.a < uAlphaCut) discard;
#endif
#ifdef FLAT
  vec2 light = vLit;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec2 light = vec2(uAmbient * (0.85 + 0.15 * n.y), (1.0 - uAmbient) * max(dot(n, -uSunDir), 0.0));
#endif
  // Where the sun does not reach (n.l is 0) the shadow does not matter.
  vec3 lit = base.rgb * (light.x + light.y * shadowAt() * uSunColour);
  vec3 colour = mix(lit, base.rgb, uUnlit);
  float f = clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
  fragColour = vec4(mix(colour, uFogColour, f), base.a);
}
)";

const char* kShadowVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 4) in float aPaint;
uniform mat4 uLightModel;
uniform vec4 uUv;
out vec2 vUv;
out float vPaint;
void main() {
  vUv = aUv * uUv.xy + uUv.zw;
  vPaint = aPaint;
  gl_Position = uLightModel * vec4(aPos, 1.0);
}
)";

const char* kShadowFs = R"(
precision mediump float;
in vec2 vUv;
in float vPaint;
uniform sampler2D uTex;
void main() {
#ifdef ALPHA_CUT
  if (vPaint > 0.5 && texture(uTex, vec2(vUv.x, 1.0 - vUv.y)).a < 0.5) discard;
#endif
}
)";

std::string variant(const char* body, bool cut, bool textured = true, bool flat = false) {
  return std::string("#version 300 es\n") + (cut ? "#define ALPHA_CUT 1\n" : "") + (textured ? "#define TEXTURED 1\n" : "") +
         (flat ? "#define FLAT 1\n" : "") + body;
}

// The sky's ray through each pixel: its near and far points, in homogeneous world
// coordinates, are linear across the screen, so they are worked out at the corners.
const char* kSkyVs = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec4 vNear;
out vec4 vFar;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNear = uInvViewProj * vec4(p, -1.0, 1.0);
  vFar = uInvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec4 vNear;
in vec4 vFar;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColour;
out vec4 fragColour;
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
  float e = dir.y;
  vec3 zenith = uSky * vec3(0.72, 0.84, 1.0);
  vec3 c = mix(uSky, zenith, smoothstep(0.0, 1.0, e));
  c = mix(c, mix(uSky, uFogColour, 0.5), 1.0 - smoothstep(0.0, 0.08, e));
  if (e < 0.0) c = mix(mix(uSky, uFogColour, 0.5), uGround, smoothstep(0.0, 0.05, -e));
  fragColour = vec4(c, 1.0);
}
)";

// The world's picture, drawn smaller, stretched over the window.
const char* kStretchVs = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kStretchFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColour;
void main() { fragColour = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// The depth pre-pass: the lit shader's place of each vertex, computed the same way, and no colour.
const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * w;
}
)";

// The parts of the window the UI covers, into the depth buffer at the near plane before the
// world is drawn, so that the world's fragments there fail the depth test before they are shaded.
const char* kCoverVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;  // clip space
void main() { gl_Position = vec4(aPos, -1.0, 1.0); }
)";

const char* kCoverFs = R"(#version 300 es
void main() {}
)";

struct Lit {
  GlProgram p;
  GLint model, viewProj, light, normal, uv, tex, shadow, colour, sunDir, sunColour, ambient, fogColour, fog, eye, unlit,
      alphaCut, useShadow;
  bool build(int kind, std::string& error);
};

// What a lit shader is built for: things in plain colours sample no texture; flat-faced things
// (the ground, roads, boxes and what is built of them) are lit per vertex, exactly, as each face
// has one normal;
// cut-out textures and the translucent pass may discard, which the others never do, so that the
// rasteriser can test depth before shading.
enum LitKind { kPlain, kTextured, kFlatPlain, kFlatTextured, kCut, kLitKinds };

bool Lit::build(int kind, std::string& error) {
  static const char* const names[kLitKinds] = {"lit (plain)", "lit", "lit (flat, plain)", "lit (flat)", "lit (cut)"};
  const bool cut = kind == kCut, textured = kind == kTextured || kind == kFlatTextured || cut;
  const bool flat = kind == kFlatPlain || kind == kFlatTextured;
  if (!p.build(names[kind], variant(kLitVs, false, false, flat).c_str(), variant(kLitFs, cut, textured, flat).c_str(), error))
    return false;
  model = p.uniform("uModel");
  viewProj = p.uniform("uViewProj");
  light = p.uniform("uLight");
  normal = p.uniform("uNormal");
  uv = p.uniform("uUv");
  tex = p.uniform("uTex");
  shadow = p.uniform("uShadow");
  colour = p.uniform("uColour");
  sunDir = p.uniform("uSunDir");
  sunColour = p.uniform("uSunColour");
  ambient = p.uniform("uAmbient");
  fogColour = p.uniform("uFogColour");
  fog = p.uniform("uFog");
  eye = p.uniform("uEye");
  unlit = p.uniform("uUnlit");
  alphaCut = p.uniform("uAlphaCut");
  useShadow = p.uniform("uUseShadow");
  return true;
}

struct Shadow {
  GlProgram p;
  GLint lightModel = -1, uv = -1, tex = -1;
  bool build(bool cut, std::string& error) {
    if (!p.build(cut ? "shadow (cut)" : "shadow", kShadowVs, variant(kShadowFs, cut).c_str(), error)) return false;
    lightModel = p.uniform("uLightModel");
    uv = p.uniform("uUv");
    tex = p.uniform("uTex");
    return true;
  }
};

struct MeshKey {
  ShapeKind kind;
  int sx, sy, sz;
  bool textured;
  bool operator<(const MeshKey& o) const {
    return std::tie(kind, sx, sy, sz, textured) < std::tie(o.kind, o.sx, o.sy, o.sz, o.textured);
  }
};

struct Item {
  const GlMesh* mesh;
  glm::mat4 model;
  Colour colour;
  Vec2 uvScale, uvOffset;
  bool unlit, castsShadow;
  const GlTexture* texture;
  bool translucent;
  bool cut;     // its texture has cut-out texels
  float depth;  // distance from the eye, for sorting
  bool flat;    // a plane or a slab a few centimetres thick
  bool still;   // a static batch: drawn into the sun's kept shadow map
  bool faceted; // each triangle has one normal: lit per vertex
  Vec3 centre;  // bounding sphere in the world
  float radius;
  int order;    // in the scene
};

Vec3 toVec(Colour c) { return {c.r, c.g, c.b}; }

}  // namespace

namespace {
// Depth first in scene order, parents first, skipping hidden branches.
void findCamera(Object& o, Object*& best, int& bestPriority) {
  if (!o.shownSelf()) return;
  if (auto* c = o.get<Camera>())
    if (!best || c->priority > bestPriority) best = &o, bestPriority = c->priority;
  for (auto& child : o.children()) findCamera(*child, best, bestPriority);
}
}  // namespace

Object* activeCamera(const World& world) {
  Object* best = nullptr;
  int bestPriority = 0;
  world.forEachRoot([&](Object& root) { findCamera(root, best, bestPriority); });
  return best;
}

glm::mat4 cameraView(Vec3 position, Quat rotation) {
  glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(glm::mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Frustum::Frustum(const glm::mat4& m) {
  // Gribb and Hartmann: each clip plane is a sum or difference of the matrix's rows.
  glm::vec4 row[4];
  for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
  for (int i = 0; i < 3; ++i) {
    planes_[2 * i] = row[3] + row[i];
    planes_[2 * i + 1] = row[3] - row[i];
  }
  for (auto& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::touches(Vec3 centre, float radius) const {
  for (const auto& p : planes_)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

struct Renderer::Impl {
  explicit Impl(GlTextures& t) : textures(t) {}
  GlTextures& textures;
  Lit lits[kLitKinds];
  Shadow solidShadow, cutShadow;
  GlProgram skyProg;
  GLint skyInv = -1, skySky = -1, skyGround = -1, skyFog = -1;
  GlMesh box, cylinder, sphere, plane;
  std::map<MeshKey, std::unique_ptr<GlMesh>> composites;
  // Each mesh's vertices, for baking batches, and whether it is flat-faced.
  struct Shape {
    MeshData data;
    bool faceted = false;
  };
  std::map<const GlMesh*, Shape> shapes;
  StaticBatches batches;
  GLuint skyVao = 0;
  GlProgram coverProg, depthProg;
  GLint depthModel = -1, depthViewProj = -1;
  GLuint coverVao = 0, coverVbo = 0;
  std::vector<float> coverCorners;  // kept between frames
  ShadowMaps shadows;
  bool shadowed = false;
  bool mirroring = false;     // drawing the mirror's view: no shadows
  GLenum frontFace = GL_CW;  // the view mirrors X; the mirror's reverses it again
  // Kept between frames so that a frame allocates nothing once they have grown.
  std::vector<Item> items;
  std::vector<const Item*> opaque, clear, stillCasters, movingCasters;
  int drawn = 0;
  const Lit* current = nullptr;  // the lit program in use
  // The world at a scale under one is drawn into the window's corner of targetW x targetH pixels,
  // then copied into sceneTex (sceneW x sceneH) and stretched over the window.
  float scale = 1;
  bool scaled = false, prepass = false;
  int targetW = 1, targetH = 1;
  GLuint sceneTex = 0;
  int sceneW = 0, sceneH = 0;
  GlProgram stretchProg;
  GLint stretchTex = -1;
  // A still world (a menu's, a panel's over a stopped drive) is not drawn again: what this
  // frame's picture depends on is written into `key`; when it equals the last frame's and
  // sceneTex holds that picture, the picture is shown again. At full scale the picture is
  // copied out once, on the second like frame.
  std::vector<unsigned char> key, lastKey;  // kept between frames
  bool pictureKept = false;  // sceneTex holds the picture of lastKey
  bool reused = false;       // the last drawWorld showed the kept picture
  // Things narrower on screen than this many window pixels are not drawn.
  static constexpr float kLeastPixels = 1.0f;

  // The camera's view of this frame and the sun's.
  struct View {
    Object* camera = nullptr;
    Vec3 eye{0, 1.6f, 0};
    Quat rot{1, 0, 0, 0};
    glm::mat4 viewProj{1.0f}, light{1.0f};
    Vec3 sunDir{0, -1, 0};
    float pixelsPerMetre = 1;  // window pixels across a metre seen from a metre away
  };
  DrawCounts counts;  // since the renderer was made
  void countDraw(long long triangles) { counts.add(triangles); }

  bool init(std::string& error);
  const GlMesh* meshFor(const MeshRenderer& m, bool textured);
  void upload(GlMesh& mesh, MeshData data);
  void collect(const Object& o, Vec3 eye);
  void indicatorLamps(const Item& car, Signal side, Vec3 size);
  // The frame's steps, in order.
  void draw(const World& world, int w, int h, std::span<const Rect> covered);
  void beginTarget(const Environment& env, int w, int h);
  View viewOf(const World& world, const Environment& env, int w, int h) const;
  void gather(const World& world, const View& v);
  void cull(const View& v);
  void cover(std::span<const Rect> covered, int w, int h, float inset);
  void setLitUniforms(const View& v, const Environment& env);
  void drawOpaque(const View& v);
  void depthPrepass(const View& v);
  void drawSky(const View& v, const Environment& env, bool writeDepth = false);
  void drawMirror(const World& world, const MirrorView& view);
  void drawTranslucent();
  void finishTarget(int w, int h);
  void keyFor(const Environment& env, const View& v, int w, int h, std::span<const Rect> covered);
  void keepPicture(int w, int h);
  void showPicture(int w, int h);
  void drawItem(const Item& it, const Lit& l);
  void drawShadows(const glm::mat4& light);
  void drawCasters(std::vector<const Item*>& casters, const glm::mat4& light);
};

Renderer::Renderer(GlTextures& textures) : impl_(std::make_unique<Impl>(textures)) {}

Renderer::~Renderer() {
  if (impl_->skyVao) glDeleteVertexArrays(1, &impl_->skyVao);
  if (impl_->coverVao) glDeleteVertexArrays(1, &impl_->coverVao);
  if (impl_->coverVbo) glDeleteBuffers(1, &impl_->coverVbo);
  if (impl_->sceneTex) glDeleteTextures(1, &impl_->sceneTex);
}

bool Renderer::init(std::string& error) { return impl_->init(error); }
void Renderer::drawWorld(const World& world, int width, int height, std::span<const Rect> covered) {
  impl_->draw(world, width, height, covered);
}
void Renderer::drawMirror(const World& world, const MirrorView& view) { impl_->drawMirror(world, view); }
int Renderer::drawnObjects() const { return impl_->drawn; }
void Renderer::setResolutionScale(float scale) { impl_->scale = std::clamp(scale, 0.25f, 1.0f); }
void Renderer::setDepthPrepass(bool on) { impl_->prepass = on; }
float Renderer::resolutionScale() const { return impl_->scaled ? impl_->scale : 1.0f; }
bool Renderer::keptPicture() const { return impl_->reused; }
const DrawCounts& Renderer::drawCounts() const { return impl_->counts; }

bool Renderer::Impl::init(std::string& error) {
  for (int k = 0; k < kLitKinds; ++k)
    if (!lits[k].build(k, error)) return false;
  if (!solidShadow.build(false, error) || !cutShadow.build(true, error)) return false;
  if (!skyProg.build("sky", kSkyVs, kSkyFs, error)) return false;
  skyInv = skyProg.uniform("uInvViewProj");
  skySky = skyProg.uniform("uSky");
  skyGround = skyProg.uniform("uGround");
  skyFog = skyProg.uniform("uFogColour");

  upload(box, unitBoxMesh());
  upload(cylinder, unitCylinderMesh());
  upload(sphere, unitSphereMesh());
  upload(plane, unitPlaneMesh());
  glGenVertexArrays(1, &skyVao);
  if (!coverProg.build("cover", kCoverVs, kCoverFs, error)) return false;
  if (!depthProg.build("depth", kDepthVs, kCoverFs, error)) return false;
  if (!stretchProg.build("stretch", kStretchVs, kStretchFs, error)) return false;
  stretchTex = stretchProg.uniform("uTex");
  depthModel = depthProg.uniform("uModel");
  depthViewProj = depthProg.uniform("uViewProj");
  glGenVertexArrays(1, &coverVao);
  glGenBuffers(1, &coverVbo);
  glBindVertexArray(coverVao);
  glBindBuffer(GL_ARRAY_BUFFER, coverVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  coverCorners.reserve(12 * 16);

  // Without a shadow map the world is drawn unshadowed rather than not at all.
  shadowed = shadows.init(1024);
  return true;
}

namespace {
// The shadow map's side for a window: about 0.8 texels per pixel of its longer side (1024 for
// a 1280-pixel window), a power of two from 512 to 1024. It covers the ground the camera sees
// near the car, where a shadow is larger than a texel; a small window does not pay for detail
// it cannot show.
int shadowSizeFor(int w, int h) {
  const int want = static_cast<int>(0.8f * static_cast<float>(std::max(w, h)));
  int size = 512;
  while (size < want && size < 1024) size *= 2;
  return size;
}

// The point the sun's shadow map is centred on: `ahead` metres in front of the eye, on the level.
Vec3 shadowFocus(Vec3 eye, Quat rot, float ahead) {
  Vec3 forward = rot * Vec3(0, 0, 1);
  Vec3 flat = glm::length(Vec3(forward.x, 0, forward.z)) > 1e-3f ? glm::normalize(Vec3(forward.x, 0, forward.z)) : Vec3(0, 0, 1);
  return eye + flat * ahead;
}
}  // namespace

const GlMesh* Renderer::Impl::meshFor(const MeshRenderer& m, bool textured) {
  switch (m.shape) {
    case ShapeKind::Box: return &box;
    case ShapeKind::Cylinder: return &cylinder;
    case ShapeKind::Sphere: return &sphere;
    case ShapeKind::Plane: return &plane;
    default: break;
  }
  // Baked per size to the centimetre.
  auto cm = [](float v) { return static_cast<int>(std::lround(v * 100)); };
  bool marks = m.shape == ShapeKind::Road || m.shape == ShapeKind::RoadCorner ? textured : false;
  MeshKey key{m.shape, cm(m.size.x), cm(m.size.y), cm(m.size.z), marks};
  auto& slot = composites[key];
  if (!slot) {
    slot = std::make_unique<GlMesh>();
    upload(*slot, compositeMesh(m.shape, Vec3(key.sx, key.sy, key.sz) / 100.0f, marks));
  }
  return slot.get();
}

void Renderer::Impl::upload(GlMesh& mesh, MeshData data) {
  mesh.upload(data);
  const bool flatFaced = faceted(data);
  shapes[&mesh] = {std::move(data), flatFaced};
}

// A car's indicators alight: amber lamps at the corners of its side, front and back, drawn unlit
// so that they glow in the shade too.
void Renderer::Impl::indicatorLamps(const Item& car, Signal side, Vec3 s) {
  const float x = (side == Signal::Right ? 1.0f : -1.0f) * s.x * 0.45f, y = 0.05f * s.y - 0.14f;
  for (float end : {1.0f, -1.0f}) {
    Item lamp = car;
    lamp.mesh = &box;
    lamp.model = glm::scale(glm::translate(car.model, {x, y, end * (s.z / 2 + 0.035f)}), {s.x * 0.14f, 0.13f, 0.05f});
    lamp.colour = {1.0f, 0.62f, 0.05f, 1.0f};
    lamp.unlit = true;
    lamp.castsShadow = false;
    lamp.texture = &textures.get("");
    lamp.translucent = lamp.cut = false;
    lamp.flat = false;
    lamp.faceted = shapes.at(&box).faceted;
    lamp.centre = Vec3(lamp.model[3]);
    lamp.radius = 0.2f;
    lamp.order = static_cast<int>(items.size());
    items.push_back(lamp);
  }
}

// Gathers every shown object with a renderer; a hidden object's children are not visited.
void Renderer::Impl::collect(const Object& o, Vec3 eye) {
  if (!o.shownSelf()) return;
  if (auto* m = o.get<MeshRenderer>(); m && m->enabled) {
    bool textured = !m->material.texture.empty();
    Item it{};
    it.mesh = meshFor(*m, textured);
    it.uvScale = m->material.textureScale;
    it.uvOffset = m->textureOffset();
    it.unlit = m->material.unlit;
    it.castsShadow = m->castsShadow;
    Vec3 pos = o.position();
    it.model = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(o.rotation());
    if (!isComposite(m->shape)) it.model = glm::scale(it.model, m->shape == ShapeKind::Plane ? Vec3(m->size.x, 1, m->size.z) : m->size);
    it.colour = m->material.colour;
    if (!textured && it.colour == Colour{}) it.colour = defaultPaint(m->shape);
    it.texture = &textures.get(m->material.texture);
    it.translucent = it.colour.a < 0.999f || alwaysTranslucent(m->shape);
    it.cut = it.texture->cutout;
    it.depth = glm::distance(pos, eye);
    it.flat = m->shape == ShapeKind::Plane || m->size.y < 0.12f;
    it.faceted = shapes.at(it.mesh).faceted;
    // Every shape lies within its size's box about the origin.
    it.centre = pos;
    it.radius = 0.5f * glm::length(m->shape == ShapeKind::Plane ? Vec3(m->size.x, 0, m->size.z) : m->size);
    it.order = static_cast<int>(items.size());
    // Flat things stay apart: each must go over the one it lies on, in scene order.
    bool batched = false;
    if (!it.translucent && !it.flat) {
      StaticBatches::Member b;
      b.model = it.model;
      b.colour = it.colour;
      b.uvScale = it.uvScale;
      b.uvOffset = it.uvOffset;
      b.look = {it.texture, it.unlit, it.cut, it.castsShadow};
      b.mesh = &shapes.at(it.mesh).data;
      b.centre = it.centre;
      b.radius = it.radius;
      batched = batches.offer(o.id(), b);
    }
    if (!batched) items.push_back(it);
    if (m->shape == ShapeKind::Car)
      if (const auto* cc = o.get<CarController>(); cc && cc->indicators.lit()) indicatorLamps(it, cc->indicators.signal(), m->size);
  }
  for (auto& c : o.children()) collect(*c, eye);
}

// The still scenery goes into the kept map only when the sun's view or the batches changed;
// every frame, the moving casters go over a copy of it.
void Renderer::Impl::drawShadows(const glm::mat4& light) {
  glActiveTexture(GL_TEXTURE0);
  if (shadows.beginStill(light, batches.generation())) drawCasters(stillCasters, light);
  shadows.beginMoving();
  for (const Item* it : movingCasters) shadows.markMoving(it->centre, it->radius);
  drawCasters(movingCasters, light);
}

void Renderer::Impl::drawCasters(std::vector<const Item*>& casters, const glm::mat4& light) {
  // Cut-out casters last, so that one program change serves the frame.
  std::partition(casters.begin(), casters.end(), [](const Item* it) { return !it->cut; });
  const Shadow* current = nullptr;
  for (const Item* it : casters) {
    const Shadow& prog = it->cut ? cutShadow : solidShadow;
    if (current != &prog) {
      current = &prog;
      prog.p.use();
      glUniform1i(prog.tex, 0);
    }
    glm::mat4 lm = light * it->model;
    glUniformMatrix4fv(prog.lightModel, 1, GL_FALSE, glm::value_ptr(lm));
    if (it->cut) {
      glUniform4f(prog.uv, it->uvScale.x, it->uvScale.y, it->uvOffset.x, it->uvOffset.y);
      glBindTexture(GL_TEXTURE_2D, it->texture->id);
    }
    it->mesh->draw(counts);
  }
}

// `inset`: window pixels each rectangle is shrunk by on every side first.
void Renderer::Impl::cover(std::span<const Rect> covered, int w, int h, float inset) {
  if (covered.empty()) return;
  coverCorners.clear();
  for (const Rect& r : covered) {
    if (r.w <= 2 * inset || r.h <= 2 * inset) continue;
    const float x = r.x + inset, y = r.y + inset, rw = r.w - 2 * inset, rh = r.h - 2 * inset;
    const float x0 = 2 * x / w - 1, x1 = 2 * (x + rw) / w - 1, y0 = 2 * y / h - 1, y1 = 2 * (y + rh) / h - 1;
    for (float v : {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1}) coverCorners.push_back(v);
  }
  if (coverCorners.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  coverProg.use();
  glBindVertexArray(coverVao);
  glBindBuffer(GL_ARRAY_BUFFER, coverVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coverCorners.size() * sizeof(float)), coverCorners.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(coverCorners.size() / 2));
  countDraw(static_cast<long long>(coverCorners.size() / 6));
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(0);
}

// Where this frame's world goes: the whole window at full scale, else its bottom left corner of
// targetW x targetH pixels (the window's depth buffer serves both); cleared to the sky's colour.
void Renderer::Impl::beginTarget(const Environment& env, int w, int h) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, targetW, targetH);
  glDepthMask(GL_TRUE);
  glClearColor(env.sky.r, env.sky.g, env.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The scaled picture, copied out of the corner, stretched over the whole window, filtered, for
// the UI to be drawn over it sharp. The copy is a texture of the picture's own size, so that it
// holds only what is drawn (and a filtered edge reads no texel from outside it).
void Renderer::Impl::finishTarget(int w, int h) {
  glViewport(0, 0, w, h);
  if (!scaled) return;
  keepPicture(targetW, targetH);
  showPicture(w, h);
}

// The bottom left `pw` x `ph` pixels of the window's framebuffer into sceneTex, of that size.
void Renderer::Impl::keepPicture(int pw, int ph) {
  glActiveTexture(GL_TEXTURE0);
  if (!sceneTex) {
    glGenTextures(1, &sceneTex);
    glBindTexture(GL_TEXTURE_2D, sceneTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, sceneTex);
  if (sceneW != pw || sceneH != ph) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, pw, ph, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    sceneW = pw;
    sceneH = ph;
  }
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, pw, ph);
}

// sceneTex over the whole window, filtered; at the window's own size texel for pixel, read
// without filtering (one texel a pixel instead of four).
void Renderer::Impl::showPicture(int w, int h) {
  glViewport(0, 0, w, h);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTex);
  const GLint filter = sceneW == w && sceneH == h ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  stretchProg.use();
  current = nullptr;
  glUniform1i(stretchTex, 0);
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  countDraw(1);
  glBindVertexArray(0);
}

Renderer::Impl::View Renderer::Impl::viewOf(const World& world, const Environment& env, int w, int h) const {
  View v;
  Object* cam = activeCamera(world);
  v.camera = cam;
  float fov = 60, nearP = 0.1f, farP = 500;
  if (cam) {
    v.eye = cam->position();
    v.rot = cam->rotation();
    auto* c = cam->get<Camera>();
    fov = std::clamp(c->fovDegrees, 1.0f, 170.0f);
    nearP = std::max(0.01f, c->nearPlane);
    farP = std::max(nearP * 2, c->farPlane);
  }
  glm::mat4 view = cameraView(v.eye, v.rot);
  glm::mat4 proj = glm::perspective(glm::radians(fov), static_cast<float>(w) / std::max(1, h), nearP, farP);
  v.viewProj = proj * view;
  // The sun's shadow map covers the ground around the point the camera looks at.
  v.sunDir = glm::length(env.sunDirection) > 1e-4f ? glm::normalize(env.sunDirection) : Vec3(0, -1, 0);
  // It moves in steps of 64 texels (4.5 m at 1024), so that the still scenery's part is redrawn
  // only every so often as the car drives on.
  const int shadowSize = shadowed ? shadows.size() : 1024;
  v.light = sunView(shadowFocus(v.eye, v.rot, 18.0f), v.sunDir, shadowSize, 36.0f, 240.0f, 64);
  v.pixelsPerMetre = static_cast<float>(h) / (2 * std::tan(glm::radians(fov) / 2));
  return v;
}

// Every shown thing with a renderer, and the static batches, into this frame's items; a batch
// far enough away that its small members would be a pixel or so across is drawn without them.
void Renderer::Impl::gather(const World& world, const View& v) {
  const Vec3 eye = v.eye;
  items.clear();
  world.forEachRoot([&](Object& root) { collect(root, eye); });
  batches.endFrame(world);
  batches.forEach([&](const StaticBatches::Batch& b) {
    Item it{};
    it.depth = std::max(0.0f, glm::distance(b.centre, eye) - b.radius);
    it.mesh = &b.meshAt(it.depth, v.pixelsPerMetre);
    it.model = glm::mat4(1.0f);
    it.colour = Colour{};
    it.uvScale = Vec2(1.0f);
    it.uvOffset = Vec2(0.0f);
    it.unlit = b.look.unlit;
    it.castsShadow = b.look.castsShadow;
    it.texture = b.look.texture;
    it.cut = b.look.cut;
    it.centre = b.centre;
    it.radius = b.radius;
    it.order = static_cast<int>(items.size());
    it.still = true;
    it.faceted = b.faceted;
    items.push_back(it);
  });
}

// What the camera and the sun see; the rest costs nothing in either pass. A small thing far off,
// under a pixel across in the window, is left out of the picture (it would be shaded as a
// flicker of a pixel here and there) but still casts its shadow.
void Renderer::Impl::cull(const View& v) {
  opaque.clear();
  clear.clear();
  stillCasters.clear();
  movingCasters.clear();
  const Frustum seen(v.viewProj), lit(v.light);
  for (const Item& it : items) {
    // Planes and road surfaces lie flat on what they would shade: they cast nothing.
    if (!it.translucent && it.castsShadow && !it.flat && lit.touches(it.centre, it.radius))
      (it.still ? stillCasters : movingCasters).push_back(&it);
    if (!seen.touches(it.centre, it.radius)) continue;
    if (!it.still && 2 * it.radius * v.pixelsPerMetre < kLeastPixels * std::max(it.depth, 1e-3f)) continue;
    (it.translucent ? clear : opaque).push_back(&it);
  }
  drawn = static_cast<int>(opaque.size() + clear.size());
}

// Everything the world's picture is made from this frame, as bytes: the window and target, the
// light, the view, the UI's opaque parts, and each gathered thing's mesh, place and look (the
// culled lists follow from these). Static batches rebuild their meshes in place, so their
// generation goes in too.
void Renderer::Impl::keyFor(const Environment& env, const View& v, int w, int h, std::span<const Rect> covered) {
  key.clear();
  auto put = [this](const auto& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof value);
  };
  put(w), put(h), put(targetW), put(targetH), put(scaled), put(prepass), put(shadowed);
  put(env.sky), put(env.ground), put(env.fog), put(env.fogStart), put(env.fogEnd), put(env.sunDirection);
  put(env.sunColour), put(env.ambient);
  put(v.viewProj), put(v.light), put(v.eye), put(batches.generation());
  for (const Rect& r : covered) put(r);
  for (const Item& it : items) {
    put(it.mesh), put(it.model), put(it.colour), put(it.uvScale), put(it.uvOffset), put(it.texture);
    const unsigned char flags = static_cast<unsigned char>(it.unlit | it.castsShadow << 1 | it.translucent << 2 |
                                                           it.cut << 3 | it.flat << 4 | it.faceted << 5);
    put(flags);
  }
}

void Renderer::Impl::setLitUniforms(const View& v, const Environment& env) {
  for (Lit* l = lits; l != lits + kLitKinds; ++l) {
    l->p.use();
    glUniformMatrix4fv(l->viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniformMatrix4fv(l->light, 1, GL_FALSE, glm::value_ptr(v.light));
    glUniform3fv(l->sunDir, 1, glm::value_ptr(v.sunDir));
    glUniform3fv(l->sunColour, 1, glm::value_ptr(toVec(env.sunColour)));
    glUniform1f(l->ambient, std::clamp(env.ambient, 0.0f, 1.0f));
    glUniform3fv(l->fogColour, 1, glm::value_ptr(toVec(env.fog)));
    glUniform2f(l->fog, env.fogStart, 1.0f / std::max(env.fogEnd - env.fogStart, 0.001f));
    glUniform3fv(l->eye, 1, glm::value_ptr(v.eye));
    glUniform1f(l->useShadow, shadowed && !mirroring ? 1.0f : 0.0f);
    glUniform1i(l->tex, 0);
    glUniform1i(l->shadow, 1);
    glUniform1f(l->alphaCut, 0.5f);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowed ? shadows.texture() : 0);
  glActiveTexture(GL_TEXTURE0);
  current = nullptr;
}

void Renderer::Impl::drawItem(const Item& it, const Lit& l) {
  if (current != &l) {
    current = &l;
    l.p.use();
  }
  glUniformMatrix4fv(l.model, 1, GL_FALSE, glm::value_ptr(it.model));
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
  glUniformMatrix3fv(l.normal, 1, GL_FALSE, glm::value_ptr(nm));
  glUniform4f(l.uv, it.uvScale.x, it.uvScale.y, it.uvOffset.x, it.uvOffset.y);
  glUniform4f(l.colour, it.colour.r, it.colour.g, it.colour.b, it.colour.a);
  glUniform1f(l.unlit, it.unlit ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, it.texture->id);
  it.mesh->draw(counts);
}

// Solid things near to far, so that what is hidden behind them is not shaded; then the flat
// ones (the ground, roads, markings on them) last in the scene first, with a strict depth
// test: a later one still wins where they touch, as drawn in scene order with a test that
// passes equals, but the ground under a road is not shaded.
void Renderer::Impl::drawOpaque(const View& v) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(frontFace);
  std::sort(opaque.begin(), opaque.end(), [](const Item* a, const Item* b) {
    if (a->flat != b->flat) return b->flat;
    return a->flat ? a->order > b->order : a->depth < b->depth;
  });
  glDisable(GL_BLEND);
  if (prepass) depthPrepass(v);
  for (const Item* it : opaque) {
    if (it->flat) glDepthFunc(GL_LESS);
    const bool textured = it->texture != &textures.white();
    drawItem(*it, lits[it->cut ? kCut : (it->faceted ? kFlatPlain : kPlain) + (textured ? 1 : 0)]);
  }
  glDepthFunc(GL_LEQUAL);
}

// The solid things' depth alone first (no colour), so that the lit
// pass shades only the nearest surface of each pixel. Flat things are left to their own order.
// Off unless asked for: drawn near to far, the solid things hide little of each other, and on
// the software renderer the second pass over their vertices (60 to 80 % more triangles) was
// measured to save nothing (the README's figures).
void Renderer::Impl::depthPrepass(const View& v) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  depthProg.use();
  current = nullptr;
  glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
  for (const Item* it : opaque) {
    if (it->flat || it->cut) continue;
    glUniformMatrix4fv(depthModel, 1, GL_FALSE, glm::value_ptr(it->model));
    it->mesh->draw(counts);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The sky where nothing was drawn.
void Renderer::Impl::drawSky(const View& v, const Environment& env, bool writeDepth) {
  glDisable(GL_CULL_FACE);
  glDepthMask(writeDepth ? GL_TRUE : GL_FALSE);
  skyProg.use();
  current = nullptr;
  glm::mat4 inv = glm::inverse(v.viewProj);
  glUniformMatrix4fv(skyInv, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(skySky, 1, glm::value_ptr(toVec(env.sky)));
  glUniform3fv(skyGround, 1, glm::value_ptr(toVec(env.ground)));
  glUniform3fv(skyFog, 1, glm::value_ptr(toVec(env.fog)));
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  countDraw(1);
}

// Translucent things last, far to near, without writing depth.
// (Equal depths keep scene order; std::sort, unlike a stable sort, needs no buffer.)
void Renderer::Impl::drawTranslucent() {
  std::sort(clear.begin(), clear.end(),
            [](const Item* a, const Item* b) { return a->depth != b->depth ? a->depth > b->depth : a->order < b->order; });
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  lits[kCut].p.use();
  current = &lits[kCut];
  glUniform1f(lits[kCut].alphaCut, 0.003f);
  for (const Item* it : clear) drawItem(*it, lits[kCut]);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void Renderer::Impl::draw(const World& world, int w, int h, std::span<const Rect> covered) {
  if (shadowed) shadows.resize(shadowSizeFor(w, h));
  const Scene* scene = world.scene();
  const Environment env = scene ? scene->environment : Environment{};
  scaled = scale < 0.999f;
  targetW = scaled ? std::max(1, static_cast<int>(std::lround(w * scale))) : w;
  targetH = scaled ? std::max(1, static_cast<int>(std::lround(h * scale))) : h;
  const View v = viewOf(world, env, w, h);
  items.clear();
  drawn = 0;
  if (v.camera) gather(world, v);
  cull(v);
  keyFor(env, v, w, h, covered);
  const bool still = key == lastKey;
  std::swap(key, lastKey);
  reused = still && pictureKept;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (reused) {
    showPicture(w, h);  // over every pixel: nothing to clear first
    return;
  }
  pictureKept = false;
  beginTarget(env, w, h);
  if (shadowed) {
    drawShadows(v.light);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, targetW, targetH);
  // At a scale under one, a scaled pixel's filtered colour reaches a little past its edge: the
  // world is kept two of them further from the UI's opaque parts.
  cover(covered, w, h, scaled ? 2.0f / scale : 0.0f);
  setLitUniforms(v, env);
  drawOpaque(v);
  drawSky(v, env);
  drawTranslucent();
  finishTarget(w, h);
  // Scaled, sceneTex holds the picture already; at full scale it is copied out once it stands,
  // unless there is nothing but the sky, which costs less to draw than to copy.
  const bool worthKeeping = still && !items.empty();
  if (!scaled && worthKeeping) keepPicture(w, h);
  pictureKept = scaled || worthKeeping;
}

// A second, cheap view of what drawWorld gathered: culled to its own short view, unshadowed,
// reversed left to right, into its place in the window. With no clear of its own, the sky goes
// first, over all of the place at the far plane and writing depth; the shadow map is left as it is.
void Renderer::Impl::drawMirror(const World& world, const MirrorView& view) {
  const Scene* scene = world.scene();
  const Environment env = scene ? scene->environment : Environment{};
  const GLint x = static_cast<GLint>(std::lround(view.place.x)), y = static_cast<GLint>(std::lround(view.place.y));
  const GLsizei w = static_cast<GLsizei>(std::lround(view.place.w)), h = static_cast<GLsizei>(std::lround(view.place.h));
  if (w <= 0 || h <= 0) return;
  const float nearP = std::max(0.01f, view.nearPlane), farP = std::max(nearP * 2, view.farPlane);
  View v;
  v.eye = view.eye;
  v.rot = view.rotation;
  v.viewProj = glm::scale(glm::mat4(1.0f), Vec3(-1, 1, 1)) *
               glm::perspective(glm::radians(std::clamp(view.fovDegrees, 1.0f, 170.0f)),
                                static_cast<float>(w) / std::max(1, h), nearP, farP) *
               cameraView(view.eye, view.rotation);
  v.sunDir = glm::length(env.sunDirection) > 1e-4f ? glm::normalize(env.sunDirection) : Vec3(0, -1, 0);
  glViewport(x, y, w, h);
  opaque.clear();
  clear.clear();
  const Frustum seen(v.viewProj);
  for (const Item& it : items)
    if (seen.touches(it.centre, it.radius)) (it.translucent ? clear : opaque).push_back(&it);
  const bool wasPrepass = prepass;
  mirroring = true;
  prepass = false;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  drawSky(v, env, true);
  setLitUniforms(v, env);
  frontFace = GL_CCW;  // the view mirrors X, and a reversed one again
  drawOpaque(v);
  glDepthMask(GL_FALSE);
  drawTranslucent();
  frontFace = GL_CW;
  mirroring = false;
  prepass = wasPrepass;
}

}  // namespace kovel
