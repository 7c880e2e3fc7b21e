#include "engine/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace kovel {

namespace {
const char* kVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;  // 0..1
layout(location = 1) in vec4 aRect;    // x, y, w, h in pixels, y up
layout(location = 2) in vec4 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aShape;   // shape, fill, radius, turn (radians, clockwise)
layout(location = 5) in float aTextured;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
flat out vec4 vRect;
flat out vec4 vColour;
flat out vec3 vShape;
flat out float vTextured;
void main() {
  vec2 halfSize = aRect.zw * 0.5;
  vec2 p = (aCorner - 0.5) * aRect.zw;
  float c = cos(aShape.w), s = sin(aShape.w);
  p = vec2(c * p.x + s * p.y, -s * p.x + c * p.y);
  p += aRect.xy + halfSize;
  vLocal = aCorner;
  vUv = vec2(mix(aUv.x, aUv.z, aCorner.x), mix(aUv.w, aUv.y, aCorner.y));
  vRect = aRect;
  vColour = aColour;
  vShape = aShape.xyz;
  vTextured = aTextured;
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built once per shape, with and without a picture: the software rasteriser runs every branch
// of a shader on every pixel, so one shader for all shapes would pay for the pie's arc tangent
// and both edge distances on each pixel of every quad. Plain quads may join a picture's run
// (vTextured 0 leaves their colour alone).
const char* kFs = R"(
precision highp float;
in vec2 vUv;
in vec2 vLocal;
flat in vec4 vRect;
flat in vec4 vColour;
flat in vec3 vShape;  // shape, fill, radius
flat in float vTextured;
uniform sampler2D uTex;
out vec4 fragColour;
void main() {
  vec4 c = vColour;
#ifdef TEXTURED
  vec4 t = texture(uTex, vUv);
  if (vTextured > 1.5) t = vec4(1.0, 1.0, 1.0, t.r);
  c *= mix(vec4(1.0), t, min(vTextured, 1.0));
#endif
  vec2 d = vLocal - 0.5;
#if SHAPE == 1
  float a = atan(d.x, d.y);  // 0 at the top, growing clockwise
  if (a < 0.0) a += 6.2831853;
  if (a > vShape.y * 6.2831853) discard;
#elif SHAPE == 2
  vec2 px = d * vRect.zw;
  float r = min(vRect.z, vRect.w) * 0.5;
  float e = length(px) - r;
  c.a *= clamp(0.5 - e, 0.0, 1.0);
#elif SHAPE == 3
  float radius = vShape.z;
  vec2 q = abs(d * vRect.zw) - (vRect.zw * 0.5 - vec2(radius));
  float e = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  c.a *= clamp(0.5 - e, 0.0, 1.0);
#endif
#if SHAPE != 0 || defined(TEXTURED)
  if (c.a <= 0.002) discard;
#endif
  fragColour = c;
}
)";

constexpr int kCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
constexpr float kAloneArea = 16384;  // pixels
constexpr float kCoverArea = 4096;   // the least worth keeping the world's shading from
}  // namespace

bool UiPainter::init(std::string& error) {
  for (int v = 0; v < kVariants; ++v) {
    const std::string fs = "#version 300 es\n#define SHAPE " + std::to_string(v / 2) + "\n" +
                           (v % 2 ? "#define TEXTURED 1\n" : "") + kFs;
    const std::string name = "ui (shape " + std::to_string(v / 2) + (v % 2 ? ", picture)" : ")");
    if (!programs_[v].build(name.c_str(), kVs, fs.c_str(), error)) return false;
    uScreen_[v] = programs_[v].uniform("uScreen");
    programs_[v].use();
    glUniform1i(programs_[v].uniform("uTex"), 0);
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, corner));
  attribute(1, 4, offsetof(Vertex, rect));
  attribute(2, 4, offsetof(Vertex, uv));
  attribute(3, 4, offsetof(Vertex, colour));
  attribute(4, 4, offsetof(Vertex, shape));
  attribute(5, 1, offsetof(Vertex, textured));
  glBindVertexArray(0);
  vertices_.reserve(6 * 256);
  runs_.reserve(64);
  covered_.reserve(16);
  return true;
}

UiPainter::~UiPainter() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiPainter::begin(int width, int height) {
  if (width != width_ || height != height_) flush();
  width_ = width;
  height_ = height;
}

void UiPainter::draw(const Quad& q) {
  if (q.rect.w <= 0 || q.rect.h <= 0 || q.colour.a <= 0) return;
  // Opaque: a plain rectangle of full alpha, or a large picture opaque where it is drawn.
  const float area = q.rect.w * q.rect.h;
  const bool opaque = q.shape == Shape::Rect && q.colour.a >= 1 &&
                      (!q.texture || (area > kAloneArea && pictures_ && pictures_->opaqueOver(q.texture, q.uv, q.rect.w, q.rect.h)));
  // An opaque quad over the whole window hides every quad before it: they are not drawn.
  if (opaque && q.degrees == 0 && q.rect.x <= 0 && q.rect.y <= 0 && q.rect.x + q.rect.w >= static_cast<float>(width_) &&
      q.rect.y + q.rect.h >= static_cast<float>(height_)) {
    vertices_.clear();
    runs_.clear();
    covered_.clear();
  }
  // A large plain panel with rounded corners: its inside, clear of the corners and of the
  // anti-aliased edge, is drawn as a plain rectangle, and only the ring round it by the shader
  // that works out the edge. The pieces share their edges exactly, so no pixel is drawn twice.
  const float inset = std::min(q.radius, std::min(q.rect.w, q.rect.h) / 2) + 1.5f;
  if (q.shape == Shape::Rounded && !q.texture && q.degrees == 0 && (q.rect.w - 2 * inset) * (q.rect.h - 2 * inset) > kCoverArea) {
    const float fx = inset / q.rect.w, fy = inset / q.rect.h;
    add(q, Shape::Rect, q.colour.a >= 1, {fx, fy, 1 - fx, 1 - fy});
    add(q, Shape::Rounded, false, {0, 0, 1, fy});
    add(q, Shape::Rounded, false, {0, 1 - fy, 1, 1});
    add(q, Shape::Rounded, false, {0, fy, fx, 1 - fy});
    add(q, Shape::Rounded, false, {1 - fx, fy, 1, 1 - fy});
    return;
  }
  add(q, q.shape, opaque, {0, 0, 1, 1});
}

// Part of a quad, given as the fractions x0, y0, x1, y1 of its rect (the shader's edge and
// pie work on the whole rect), drawn with `as` for its shape.
void UiPainter::add(const Quad& q, Shape as, bool opaque, glm::vec4 part) {
  // A quad joins the run it follows when it has the run's shape and, if it shows a picture, the
  // run shows none or the same one; otherwise it starts a run.
  const int shape = static_cast<int>(as);
  // A large opaque quad is worth a draw of its own, without blending.
  const bool alone = opaque && q.rect.w * q.rect.h > kAloneArea;
  // A large plain quad (a backdrop, a panel) is kept out of a picture's run, whose shader would
  // read the picture on each of its pixels for nothing.
  const bool wide = !q.texture && (part.z - part.x) * q.rect.w * (part.w - part.y) * q.rect.h > kAloneArea;
  Run* run = runs_.empty() ? nullptr : &runs_.back();
  if (!run || run->shape != shape || (q.texture && run->texture && run->texture != q.texture) || alone || run->alone ||
      (wide && run->texture) || (q.texture && run->plain)) {
    runs_.push_back({q.texture, static_cast<GLint>(vertices_.size()), 0, shape, !opaque, alone, wide});
    run = &runs_.back();
  } else {
    if (q.texture) run->texture = q.texture;
    run->blend = run->blend || !opaque;
    run->plain = run->plain || wide;
  }
  Vertex v{};
  v.rect[0] = q.rect.x, v.rect[1] = q.rect.y, v.rect[2] = q.rect.w, v.rect[3] = q.rect.h;
  v.uv[0] = q.uv.x, v.uv[1] = q.uv.y, v.uv[2] = q.uv.z, v.uv[3] = q.uv.w;
  v.colour[0] = q.colour.r, v.colour[1] = q.colour.g, v.colour[2] = q.colour.b, v.colour[3] = q.colour.a;
  v.shape[0] = static_cast<float>(q.shape);
  v.shape[1] = q.fill;
  v.shape[2] = std::min(q.radius, std::min(q.rect.w, q.rect.h) / 2);
  v.shape[3] = q.degrees * 3.14159265f / 180.0f;
  v.textured = !q.texture ? 0.0f : q.coverage ? 2.0f : 1.0f;
  for (const auto& c : kCorners) {
    v.corner[0] = c[0] ? part.z : part.x, v.corner[1] = c[1] ? part.w : part.y;
    vertices_.push_back(v);
  }
  run->count += 6;
  // A plain rectangle is opaque over every pixel it covers; a pixel's margin inside its edges
  // keeps the covered part within them, however the edges round.
  const float x0 = q.rect.x + part.x * q.rect.w + 1, x1 = q.rect.x + part.z * q.rect.w - 1;
  const float y0 = q.rect.y + part.y * q.rect.h + 1, y1 = q.rect.y + part.w * q.rect.h - 1;
  if (opaque && as == Shape::Rect && q.degrees == 0 && x1 > x0 && y1 > y0 && (x1 - x0) * (y1 - y0) > kCoverArea)
    covered_.push_back({x0, y0, x1 - x0, y1 - y0});
}

void UiPainter::flush() {
  if (vertices_.empty()) return;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // Opaque runs (plain rectangles of full alpha) are drawn without blending: the rasteriser
  // neither reads the picture under them nor keeps what they cover.
  int program = -1, blending = -1;
  GLuint bound = ~0u;
  for (const Run& r : runs_) {
    const int v = r.shape * 2 + (r.texture ? 1 : 0);
    if (v != program) {
      programs_[program = v].use();
      // A program keeps its uniforms: the window's size is set again only when it changed.
      if (screenOf_[v] != glm::ivec2(width_, height_)) {
        screenOf_[v] = {width_, height_};
        glUniform2f(uScreen_[v], static_cast<float>(width_), static_cast<float>(height_));
      }
    }
    if (int b = r.blend ? 1 : 0; b != blending) (blending = b) ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (r.texture && r.texture != bound) glBindTexture(GL_TEXTURE_2D, bound = r.texture);
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
    countDraw(r.count / 3);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  vertices_.clear();
  runs_.clear();
  covered_.clear();
}

void UiPainter::rect(const Rect& r, Colour c, float radius) {
  Quad q;
  q.rect = r;
  q.colour = c;
  if (radius > 0) {
    q.shape = Shape::Rounded;
    q.radius = radius;
  }
  draw(q);
}

void UiPainter::image(const Rect& r, GLuint texture, Colour c, glm::vec4 uv) {
  Quad q;
  q.rect = r;
  q.texture = texture;
  q.colour = c;
  q.uv = uv;
  draw(q);
}

}  // namespace kovel
