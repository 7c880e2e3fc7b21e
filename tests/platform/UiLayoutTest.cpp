// Canvas scaling and widget placement.
#include <gtest/gtest.h>

#include "platform/UiLayout.h"

namespace kovel {
namespace {

// The scale is the smaller of width/1280 and height/720, and the canvas size is the window divided
// by it. For 2340x1080 the ratios are 1.83 and 1.5, so 1.5 wins and the width becomes 2340 / 1.5 =
// 1560.
TEST(UiLayout, CanvasKeepsTheReferenceInItsTighterDimension) {
  struct Case {
    int w, h;
    float scale, width, height;
  } cases[] = {
      {1280, 720, 1, 1280, 720},        // the reference
      {1920, 1080, 1.5f, 1280, 720},    // same shape, larger
      {2340, 1080, 1.5f, 1560, 720},    // a wide phone: the canvas grows wider
      {1024, 768, 0.8f, 1280, 960},     // 4:3: it grows taller
      {720, 1280, 0.5625f, 1280, 2275.56f},  // portrait
  };
  for (auto& c : cases) {
    CanvasScale s = canvasScale(c.w, c.h);
    EXPECT_NEAR(s.scale, c.scale, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(s.width, c.width, 0.1) << c.w << "x" << c.h;
    // The tolerance absorbs the rounded portrait height, 1280 / 0.5625 = 2275.555...
    EXPECT_NEAR(s.height, c.height, 0.1) << c.w << "x" << c.h;
  }
}

// The anchor picks a point of the parent, the offset shifts it, and the pivot says which point of
// the rect lands there. In the inset corner case x = 1560 - 10 - 200 = 1350 and y = 720 - 10 - 40
// = 670.
TEST(UiLayout, AnchorPivotAndOffsetPlaceTheRect) {
  const Rect parent{0, 0, 1560, 720};
  struct Case {
    RectLayout l;
    Rect want;
  } cases[] = {
      {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {730, 335, 100, 50}},     // centred
      {{{1, 1}, {1, 1}, {-10, -10}, {200, 40}}, {1350, 670, 200, 40}},            // top-right corner, inset
      {{{0, 0}, {0, 0}, {20, 30}, {50, 50}}, {20, 30, 50, 50}},                   // bottom-left, +y up
      {{{0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 60}}, {630, 660, 300, 60}},           // top edge
  };
  for (auto& c : cases) EXPECT_EQ(placeRect(c.l, parent), c.want);
  // Children place inside their parent's rect.
  Rect panel = placeRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}}, parent);
  // The panel sits at (580, 210), so its top edge is at 510 and the 40-high child starts at 470.
  EXPECT_EQ(placeRect({{0, 1}, {0, 1}, {0, 0}, {40, 40}}, panel), (Rect{580, 470, 40, 40}));
}

TEST(UiLayout, FillShowsThePartFromItsOrigin) {
  const Rect r{10, 20, 200, 100};
  FillPart h = fillPart(r, Image::FillMode::Horizontal, 0.25f);
  EXPECT_EQ(h.rect, (Rect{10, 20, 50, 100}));
  EXPECT_FLOAT_EQ(h.uv.z, 0.25f);
  FillPart v = fillPart(r, Image::FillMode::Vertical, 0.5f);
  EXPECT_EQ(v.rect, (Rect{10, 20, 200, 50}));
  // Texture v runs down from the top while canvas y runs up, so the lower half starts at v = 0.5.
  EXPECT_FLOAT_EQ(v.uv.y, 0.5f) << "the bottom half of the picture";
  EXPECT_EQ(fillPart(r, Image::FillMode::Horizontal, 3).rect, r) << "kept within 0 to 1";
  EXPECT_EQ(fillPart(r, Image::FillMode::Radial, 0.3f).rect, r) << "radial cuts in the shader";
}

TEST(UiLayout, NineSliceKeepsCornersAndCoversTheRect) {
  Slice s[9];
  int n = nineSlice({0, 0, 300, 100}, 30, 0.2f, 0.25f, s);
  ASSERT_EQ(n, 9);
  float area = 0;
  for (int i = 0; i < n; ++i) area += s[i].rect.w * s[i].rect.h;
  // Gaps or overlaps between the slices would change this sum.
  EXPECT_FLOAT_EQ(area, 300 * 100);
  EXPECT_EQ(s[0].rect, (Rect{0, 70, 30, 30})) << "the top-left corner first";
  EXPECT_EQ(s[0].uv, glm::vec4(0, 0, 0.2f, 0.25f));
  // A rect smaller than two borders shrinks them instead of turning inside out.
  n = nineSlice({0, 0, 40, 20}, 30, 0.2f, 0.2f, s);
  // Only the first n entries belong to this call; later ones could still hold the earlier slices.
  for (int i = 0; i < n; ++i) EXPECT_GT(s[i].rect.w, 0);
}

TEST(UiLayout, PointerMapsToTheCanvasAndSlidersFollowIt) {
  Vec2 p = windowToCanvas(960, 270, 1080, 1.5f);
  EXPECT_FLOAT_EQ(p.x, 640);
  // Window y runs down: (1080 - 270) / 1.5 = 540.
  EXPECT_FLOAT_EQ(p.y, 540) << "y from the bottom";
  Rect track{100, 0, 200, 10};
  // 50 of 200 along the track is a quarter of 0 to 8; positions beyond either end clamp to the
  // range.
  EXPECT_FLOAT_EQ(sliderValueAt(track, 150, 0, 8), 2);
  EXPECT_FLOAT_EQ(sliderValueAt(track, 0, 1, 3), 1);
  EXPECT_FLOAT_EQ(sliderValueAt(track, 999, 1, 3), 3);
}

// A window system's units and the drawable's pixels: a mouse position in units times these is
// the pixel it points at.
TEST(UiLayout, WindowUnitsMapToTheDrawablesPixels) {
  struct Case {
    int windowW, windowH, drawableW, drawableH;
    Vec2 perUnit;
  } cases[] = {
      {1280, 720, 1280, 720, {1, 1}},     // an ordinary screen
      {640, 360, 1280, 720, {2, 2}},      // a high-density one
      {800, 600, 1200, 900, {1.5f, 1.5f}},
      {1000, 500, 2000, 1500, {2, 3}},    // each axis its own
      {0, 0, 1280, 720, {1, 1}},          // no size known yet: as it comes
      {640, 360, 0, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    Vec2 k = pixelsPerWindowUnit(c.windowW, c.windowH, c.drawableW, c.drawableH);
    EXPECT_FLOAT_EQ(k.x, c.perUnit.x) << c.windowW << "x" << c.windowH << " in " << c.drawableW << "x" << c.drawableH;
    EXPECT_FLOAT_EQ(k.y, c.perUnit.y) << c.windowW << "x" << c.windowH << " in " << c.drawableW << "x" << c.drawableH;
  }
}

}  // namespace
}  // namespace kovel
