#include "engine/UiPainter.h"

#include <cmath>

namespace kovel {

namespace {
const char* kVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;  // 0..1
uniform vec4 uRect;    // x, y, w, h in pixels, y up
uniform vec2 uScreen;
uniform vec4 uUv;
uniform float uAngle;  // radians, clockwise
out vec2 vUv;
out vec2 vLocal;
void main() {
  vec2 halfSize = uRect.zw * 0.5;
  vec2 p = (aCorner - 0.5) * uRect.zw;
  float c = cos(uAngle), s = sin(uAngle);
  p = vec2(c * p.x + s * p.y, -s * p.x + c * p.y);
  p += uRect.xy + halfSize;
  vLocal = aCorner;
  vUv = vec2(mix(uUv.x, uUv.z, aCorner.x), mix(uUv.w, uUv.y, aCorner.y));
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTex;
uniform float uUseTex;
uniform vec4 uColour;
uniform int uShape;
uniform float uFill;
uniform float uRadius;
uniform vec4 uRect;
out vec4 fragColour;
void main() {
  vec4 c = uColour;
  if (uUseTex > 0.5) c *= texture(uTex, vUv);
  vec2 d = vLocal - 0.5;
  if (uShape == 1) {
    float a = atan(d.x, d.y);  // 0 at the top, growing clockwise
    if (a < 0.0) a += 6.2831853;
    if (a > uFill * 6.2831853) discard;
  } else if (uShape == 2) {
    vec2 px = d * uRect.zw;
    float r = min(uRect.z, uRect.w) * 0.5;
    float e = length(px) - r;
    c.a *= clamp(0.5 - e, 0.0, 1.0);
  } else if (uShape == 3) {
    vec2 q = abs(d * uRect.zw) - (uRect.zw * 0.5 - vec2(uRadius));
    float e = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    c.a *= clamp(0.5 - e, 0.0, 1.0);
  }
  if (c.a <= 0.002) discard;
  fragColour = c;
}
)";
}  // namespace

bool UiPainter::init(std::string& error) {
  if (!program_.build("ui", kVs, kFs, error)) return false;
  uRect_ = program_.uniform("uRect");
  uScreen_ = program_.uniform("uScreen");
  uUv_ = program_.uniform("uUv");
  uColour_ = program_.uniform("uColour");
  uShape_ = program_.uniform("uShape");
  uFill_ = program_.uniform("uFill");
  uRadius_ = program_.uniform("uRadius");
  uAngle_ = program_.uniform("uAngle");
  uTex_ = program_.uniform("uTex");
  uUseTex_ = program_.uniform("uUseTex");
  const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  return true;
}

UiPainter::~UiPainter() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiPainter::begin(int width, int height) {
  width_ = width;
  height_ = height;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
}

void UiPainter::draw(const Quad& q) {
  if (q.rect.w <= 0 || q.rect.h <= 0 || q.colour.a <= 0) return;
  glUniform4f(uRect_, q.rect.x, q.rect.y, q.rect.w, q.rect.h);
  glUniform4f(uUv_, q.uv.x, q.uv.y, q.uv.z, q.uv.w);
  glUniform4f(uColour_, q.colour.r, q.colour.g, q.colour.b, q.colour.a);
  glUniform1i(uShape_, static_cast<int>(q.shape));
  glUniform1f(uFill_, q.fill);
  glUniform1f(uRadius_, std::min(q.radius, std::min(q.rect.w, q.rect.h) / 2));
  glUniform1f(uAngle_, q.degrees * 3.14159265f / 180.0f);
  glUniform1f(uUseTex_, q.texture ? 1.0f : 0.0f);
  if (q.texture) glBindTexture(GL_TEXTURE_2D, q.texture);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  countDraw(2);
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
