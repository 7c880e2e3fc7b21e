// Where the rear-view mirror goes among what the screen keeps clear: at the top, as near the
// middle as it fits, smaller in a narrow gap, and not at all where a panel covers the screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/RendererMirror.h"

namespace kovel {
namespace {

struct Case {
  const char* what;
  std::vector<Rect> keepClear;
  bool shown;
  float minWidth, maxWidth;  // of the frame, reference pixels
  bool centred;
};

TEST(RearMirrorPlace, TopMiddleWhereThereIsRoom) {
  const CanvasScale c = canvasScale(1280, 720);
  const Rect badge{525, 635, 230, 70}, speed{995, 620, 170, 76}, schemes{24, 600, 320, 100};
  const Case cases[] = {
      {"nothing in the way", {}, true, 268, 268, true},
      {"the level's badge in the middle, the speed to its right", {schemes, badge, speed}, true, 140, 240, false},
      {"a panel's backdrop over the whole screen", {{0, 0, 1280, 720}}, false, 0, 0, false},
      {"the top row full from edge to edge", {{0, 620, 1280, 100}}, false, 0, 0, false},
  };
  for (const Case& k : cases) {
    const Rect r = rearMirror::place(c, k.keepClear);
    EXPECT_EQ(r.w > 0, k.shown) << k.what;
    if (!k.shown) continue;
    EXPECT_GE(r.w, k.minWidth) << k.what;
    EXPECT_LE(r.w, k.maxWidth) << k.what;
    EXPECT_GT(r.y + r.h, c.height - 60) << k.what << ": not at the top";
    for (const Rect& clear : k.keepClear) EXPECT_FALSE(r.overlaps(clear)) << k.what << ": over what it keeps clear of";
    if (k.centred) EXPECT_NEAR(r.x + r.w / 2, c.width / 2, 1) << k.what;
  }
}

}  // namespace
}  // namespace kovel
