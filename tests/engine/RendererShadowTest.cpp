// The sun's view for the kept shadow map: it must stay put while the focus moves within a step
// (or the kept map is redrawn every frame), keep the texels on the same places of the ground
// when it moves on (or shadow edges crawl), and keep the focus well inside the map.
#include <gtest/gtest.h>

#include "engine/RendererShadow.h"

namespace kovel {
namespace {

constexpr int kTexels = 1024;
constexpr float kHalf = 36, kDepth = 240;
constexpr int kStep = 64;
constexpr float kTexel = 2 * kHalf / kTexels;  // m

// Where a world point lands on the map, in texels from its corner.
glm::vec2 texelOf(const glm::mat4& light, Vec3 p) {
  glm::vec4 c = light * glm::vec4(p, 1);
  return (glm::vec2(c) + 1.0f) * (kTexels / 2.0f);
}

TEST(SunView, StaysPutWithinAStepAndMovesByWholeTexels) {
  struct Case {
    Vec3 sun;
    const char* what;
  };
  const Case cases[] = {{{0.3f, -1, 0.5f}, "a slanting sun"}, {{0, -1, 0}, "the sun overhead"}, {{-0.8f, -0.4f, 0.1f}, "a low sun"}};
  for (const Case& c : cases) {
    const Vec3 sun = glm::normalize(c.sun);
    const glm::mat4 first = sunView({10, 1.5f, 20}, sun, kTexels, kHalf, kDepth, kStep);
    int changes = 0;
    // A drive of 40 m in 2 cm steps: the view changes a few times, not every step.
    for (int i = 1; i <= 2000; ++i) {
      Vec3 focus(10 + i * 0.02f, 1.5f, 20 + i * 0.01f);
      const glm::mat4 light = sunView(focus, sun, kTexels, kHalf, kDepth, kStep);
      const glm::mat4 before = sunView(focus - Vec3(0.02f, 0, 0.01f), sun, kTexels, kHalf, kDepth, kStep);
      changes += light != before;
      // A fixed point of the ground keeps its place on the texel grid, whatever the view.
      glm::vec2 t = texelOf(light, {3.3f, 0, -7.1f}) - texelOf(first, {3.3f, 0, -7.1f});
      EXPECT_NEAR(t.x, std::round(t.x), 0.02f) << c.what << " at step " << i;
      EXPECT_NEAR(t.y, std::round(t.y), 0.02f) << c.what << " at step " << i;
      // The focus stays within half a step of the map's middle, and within its depth.
      glm::vec4 f = light * glm::vec4(focus, 1);
      ASSERT_LT(std::abs(f.x) * kHalf, kStep * kTexel * 0.75f) << c.what;
      ASSERT_LT(std::abs(f.y) * kHalf, kStep * kTexel * 0.75f) << c.what;
      ASSERT_LT(std::abs(f.z), 0.1f) << c.what;
    }
    EXPECT_GT(changes, 0) << c.what;
    EXPECT_LT(changes, 40) << c.what << ": the view moved too often to be kept";
  }
}

}  // namespace
}  // namespace kovel
