#include "engine/RendererShadow.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace kovel {

glm::mat4 sunView(Vec3 focus, Vec3 sunDir, int texels, float half, float depth, int stepTexels) {
  Vec3 up = std::abs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // The sun's axes alone; the view's place is then chosen on a grid of those axes.
  glm::mat4 turn = glm::lookAt(Vec3(0), sunDir, up);
  Vec3 f(turn * glm::vec4(focus, 1));
  const float step = 2 * half / static_cast<float>(texels) * static_cast<float>(std::max(1, stepTexels));
  auto snap = [step](float v) { return std::round(v / step) * step; };
  // The view looks down its -Z: the focus lies half the depth in front of it.
  Vec3 at(snap(f.x), snap(f.y), snap(f.z) + depth / 2);
  return glm::ortho(-half, half, -half, half, 0.5f, depth) * glm::translate(glm::mat4(1.0f), -at) * turn;
}

ShadowMaps::~ShadowMaps() {
  if (sampledFbo_) glDeleteFramebuffers(1, &sampledFbo_);
  if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
  if (sampled_) glDeleteTextures(1, &sampled_);
  if (kept_) glDeleteTextures(1, &kept_);
}

bool ShadowMaps::init(int size) {
  size_ = size;
  glGenTextures(1, &sampled_);
  glGenTextures(1, &kept_);
  allocate();
  glBindTexture(GL_TEXTURE_2D, sampled_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, kept_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  bool complete = true;
  for (auto [fbo, tex] : {std::pair{&sampledFbo_, sampled_}, std::pair{&keptFbo_, kept_}}) {
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteFramebuffers(1, &sampledFbo_);
    glDeleteFramebuffers(1, &keptFbo_);
    sampledFbo_ = keptFbo_ = 0;
  }
  return complete;
}

// 16-bit depth: over the map's 240 m a step is under 4 mm, far below the shadow bias, and
// half the memory to write, copy and read of a 24-bit map.
void ShadowMaps::allocate() {
  for (GLuint tex : {sampled_, kept_}) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  }
  keptValid_ = false;
}

void ShadowMaps::resize(int size) {
  if (size == size_) return;
  size_ = size;
  allocate();
}

bool ShadowMaps::beginStill(const glm::mat4& light, std::uint64_t generation) {
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  if (keptValid_ && light == light_ && generation == generation_) {
    fullCopy_ = false;
    return false;
  }
  keptValid_ = true;
  light_ = light;
  generation_ = generation;
  fullCopy_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  return true;
}

void ShadowMaps::beginMoving() {
  // Same format and size: the driver copies the texels as they are.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sampledFbo_);
  if (fullCopy_) {
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  } else {
    for (const Square& s : written_)
      glBlitFramebuffer(s.x0, s.y0, s.x1, s.y1, s.x0, s.y0, s.x1, s.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  written_.clear();
  glBindFramebuffer(GL_FRAMEBUFFER, sampledFbo_);
  glViewport(0, 0, size_, size_);
}

void ShadowMaps::markMoving(Vec3 centre, float radius) {
  glm::vec4 p = light_ * glm::vec4(centre, 1);
  // An orthographic view: the first row's length is the scale from metres to the map's -1..1.
  const float scale = glm::length(Vec3(light_[0][0], light_[1][0], light_[2][0]));
  const float texels = static_cast<float>(size_) / 2;
  const float r = radius * scale * texels + 2;  // and a texel of filtering each side
  const float cx = (p.x + 1) * texels, cy = (p.y + 1) * texels;
  auto clampTo = [this](float v) { return static_cast<GLint>(std::clamp(v, 0.0f, static_cast<float>(size_))); };
  Square s{clampTo(std::floor(cx - r)), clampTo(std::floor(cy - r)), clampTo(std::ceil(cx + r)), clampTo(std::ceil(cy + r))};
  if (s.x1 > s.x0 && s.y1 > s.y0) written_.push_back(s);
}

}  // namespace kovel
