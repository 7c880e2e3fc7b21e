#include "engine/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

const char* kFs = R"(#version 300 es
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
  if (vTextured > 0.5) c *= texture(uTex, vUv);
  vec2 d = vLocal - 0.5;
  int shape = int(vShape.x + 0.5);
  if (shape == 1) {
    float a = atan(d.x, d.y);  // 0 at the top, growing clockwise
    if (a < 0.0) a += 6.2831853;
    if (a > vShape.y * 6.2831853) discard;
  } else if (shape == 2) {
    vec2 px = d * vRect.zw;
    float r = min(vRect.z, vRect.w) * 0.5;
    float e = length(px) - r;
    c.a *= clamp(0.5 - e, 0.0, 1.0);
  } else if (shape == 3) {
    float radius = vShape.z;
    vec2 q = abs(d * vRect.zw) - (vRect.zw * 0.5 - vec2(radius));
    float e = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= clamp(0.5 - e, 0.0, 1.0);
  }
  if (c.a <= 0.002) discard;
  fragColour = c;
}
)";

constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
}  // namespace

bool UiPainter::init(std::string& error) {
  if (!program_.build("ui", kVs, kFs, error)) return false;
  uScreen_ = program_.uniform("uScreen");
  uTex_ = program_.uniform("uTex");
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
  return true;
}

UiPainter::~UiPainter() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiPainter::begin(int width, int height) {
  flush();
  width_ = width;
  height_ = height;
}

void UiPainter::draw(const Quad& q) {
  if (q.rect.w <= 0 || q.rect.h <= 0 || q.colour.a <= 0) return;
  // A plain quad joins the run it follows; a picture starts a run unless the run shows it.
  if (runs_.empty() || (q.texture && runs_.back().texture != q.texture && runs_.back().texture)) {
    runs_.push_back({q.texture, static_cast<GLint>(vertices_.size()), 0});
  } else if (q.texture) {
    runs_.back().texture = q.texture;
  }
  Vertex v{};
  v.rect[0] = q.rect.x, v.rect[1] = q.rect.y, v.rect[2] = q.rect.w, v.rect[3] = q.rect.h;
  v.uv[0] = q.uv.x, v.uv[1] = q.uv.y, v.uv[2] = q.uv.z, v.uv[3] = q.uv.w;
  v.colour[0] = q.colour.r, v.colour[1] = q.colour.g, v.colour[2] = q.colour.b, v.colour[3] = q.colour.a;
  v.shape[0] = static_cast<float>(q.shape);
  v.shape[1] = q.fill;
  v.shape[2] = std::min(q.radius, std::min(q.rect.w, q.rect.h) / 2);
  v.shape[3] = q.degrees * 3.14159265f / 180.0f;
  v.textured = q.texture ? 1.0f : 0.0f;
  for (const auto& c : kCorners) {
    v.corner[0] = c[0], v.corner[1] = c[1];
    vertices_.push_back(v);
  }
  runs_.back().count += 6;
}

void UiPainter::flush() {
  if (vertices_.empty()) return;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  for (const Run& r : runs_) {
    glBindTexture(GL_TEXTURE_2D, r.texture);
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
    countDraw(r.count / 3);
  }
  glBindVertexArray(0);
  vertices_.clear();
  runs_.clear();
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
