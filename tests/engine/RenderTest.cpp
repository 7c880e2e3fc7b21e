// Frames drawn offscreen: the sky, the shown camera of highest priority, the +X-right picture,
// hidden objects, a UI image in its corner, the stand-in for a missing picture, what the
// view's culling must keep, and the world beside and under the UI.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "GameFixture.h"
#include "engine/GameLog.h"
#include "engine/GlTextures.h"
#include "engine/Screenshot.h"
#include "engine/UiPainter.h"
#include "platform/Rendering.h"

namespace kovel {
namespace {

const char* kScene = R"({
  "environment": {"sky": [0.2, 0.4, 0.9], "fog": [0.2, 0.4, 0.9], "fogStart": 900, "fogEnd": 1000},
  "objects": [
    {"name": "Cam", "position": [0, 1, 0], "camera": {"priority": 5}},
    {"name": "Back", "position": [0, 1, 0], "rotation": [0, 180, 0], "camera": {"priority": 1}},
    {"name": "Red", "position": [0, 1, 6], "shape": "box", "size": [2, 2, 0.5],
     "material": {"colour": [1, 0, 0], "unlit": true}},
    {"name": "Right", "position": [3, 1, 6], "shape": "box", "size": [1, 1, 1],
     "material": {"colour": [0, 0, 1], "unlit": true}},
    {"name": "Hidden", "shown": false, "position": [0, 1, 3], "shape": "box", "size": [1, 1, 0.2],
     "material": {"colour": [0, 1, 0], "unlit": true}},
    {"name": "Missing", "position": [-3, 1, 6], "shape": "box", "size": [1, 1, 1],
     "material": {"texture": "no-such-picture.png", "unlit": true}},
    {"name": "Hud", "canvas": {}, "children": [
      {"name": "Corner", "image": {"rect": {"anchor": [1, 1], "pivot": [1, 1], "offset": [-20, -20], "size": [120, 120]},
                                   "colour": [0, 1, 0]}}]}
  ]})";

// A frame's figures count what the world's renderer and the UI's painter each submitted.
TEST(Render, AFramesDrawCountsHoldTheWorldsDrawsAndTheUis) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kScene, 320, 180);
  f.frames(2);
  const FrameCost withUi = f.game->lastFrameCost();
  f.game->world().find("Hud")->hide();
  f.frames(1);
  const FrameCost worldOnly = f.game->lastFrameCost();
  EXPECT_GE(worldOnly.drawCalls, 2) << "the sky and the boxes";
  EXPECT_GE(worldOnly.triangles, 1 + 12) << "the sky's one and a box's twelve at least";
  EXPECT_GE(withUi.drawCalls, worldOnly.drawCalls + 1);
  EXPECT_GE(withUi.triangles, worldOnly.triangles + 2) << "the corner image's quad";
}

TEST(Render, SkyCameraObjectsAndUiLandWhereExpected) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kScene, 320, 180);
  f.capture();
  ASSERT_EQ(f.game->width(), 320);
  // Sky at the top: bluish, near the scene's sky colour.
  auto sky = f.pixel(160, 2);
  EXPECT_GT(sky.b, 170);
  EXPECT_LT(sky.r, 90);
  EXPECT_NEAR(sky.g, 95, 35);
  // The camera of priority 5 looks along +Z at the red box; the hidden box in front is not drawn.
  auto mid = f.pixel(160, 90);
  EXPECT_GT(mid.r, 240);
  EXPECT_LT(mid.g + mid.b, 20);
  // +X is on the right of the picture: the blue box at x = 3 lands right of the centre.
  auto right = f.pixel(238, 90), left = f.pixel(82, 90);
  EXPECT_GT(right.b, 240);
  EXPECT_LT(right.r + right.g, 20);
  EXPECT_LT(left.b, 200) << "the picture is mirrored";
  // The missing picture is a grey checker (no magenta), on the left, with one line naming it.
  EXPECT_NEAR(left.r, left.g, 4);
  EXPECT_NEAR(left.g, left.b, 4);
  EXPECT_GT(left.r, 90);
  int named = 0;
  for (auto& e : f.game->log().errors()) named += e.find("no-such-picture.png") != std::string::npos;
  EXPECT_EQ(named, 1);
  // The UI image anchored to the top-right corner: 20 px in at the 1280x720 reference, so 5 px
  // on this 320x180 window, 30 px wide.
  auto corner = f.pixel(320 - 5 - 15, 5 + 15);
  EXPECT_GT(corner.g, 240);
  EXPECT_LT(corner.r + corner.b, 20);
  EXPECT_GT(f.pixel(320 - 2, 2).b, 150) << "outside the image is sky";
}

TEST(Render, ShownCameraOfHighestPriorityDraws) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kScene, 320, 180);
  f.game->world().find("Cam")->hide();
  f.capture();
  // The camera looking back sees only sky and ground: no red in the middle.
  auto mid = f.pixel(160, 90);
  EXPECT_LT(mid.r, 200);
  // With no shown camera at all: the sky and the UI only.
  f.game->world().find("Back")->hide();
  f.capture();
  auto sky = f.pixel(160, 90);
  EXPECT_GT(sky.b, 150);
  EXPECT_LT(sky.r, 90);
  auto corner = f.pixel(320 - 5 - 15, 5 + 15);
  EXPECT_GT(corner.g, 240);
  EXPECT_LT(corner.r + corner.b, 20);
}

// Culling keeps what reaches the picture: a plank whose centre is outside the view but whose end
// is in it, and a wall behind the camera whose shadow falls on the ground in front of it.
const char* kEdges = R"({
  "environment": {"sky": [0.2, 0.4, 0.9], "fog": [0.2, 0.4, 0.9], "fogStart": 900, "fogEnd": 1000,
                  "sun": [0, -1, 1], "ambient": 0.3},
  "objects": [
    {"name": "Cam", "position": [0, 3, 0], "camera": {}},
    {"name": "Ground", "shape": "plane", "size": [200, 0.1, 200], "material": {"colour": [0.8, 0.8, 0.8]}},
    {"name": "Plank", "position": [15, 3, 6], "shape": "box", "size": [20, 1, 0.5],
     "material": {"colour": [1, 0, 0], "unlit": true, "shadow": false}},
    {"name": "Wall", "position": [0, 6, -3], "shape": "box", "size": [60, 12, 0.5], "material": {"colour": [1, 1, 1]}}
  ]})";

TEST(Render, CullingKeepsWhatReachesThePicture) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kEdges, 320, 180);
  f.capture();
  // The plank spans x 5 to 25 at 6 m: its end shows at the right edge, at the camera's height.
  auto edge = f.pixel(316, 90);
  EXPECT_GT(edge.r, 240);
  EXPECT_LT(edge.g + edge.b, 20) << "the plank reaching into the view was culled";
  // Ground 6 m ahead is in the wall's shadow; ground 40 m ahead is in the sun.
  auto near = f.pixel(160, 172), far = f.pixel(160, 100);
  EXPECT_LT(near.r + 40, far.r) << "the wall behind the camera cast no shadow";
}

// A world that stands still is drawn once and its picture shown again, the same to the pixel,
// for one draw instead of the world's, at full scale and smaller; anything that changes the
// picture is drawn at once, and once it stands again its picture is the one drawn.
TEST(Render, AStillWorldIsShownAgainUntilSomethingInItChanges) {
  for (float scale : {1.0f, 0.6f}) {
    SCOPED_TRACE(scale);
    ScriptRegistry reg;
    test::GameFixture f(reg);
    f.worldScale = scale;
    // The scene above with a picture that is there: the missing one's line over the UI comes a
    // frame late.
    std::string scene = kScene;
    scene.replace(scene.find("no-such-picture.png"), std::strlen("no-such-picture.png"), "asphalt.png");
    KOVEL_OPEN_OR_SKIP(f, scene, 320, 180);
    f.capture();
    ASSERT_EQ(f.game->lastFrameCost().worldKept, 0) << "the first frame";
    const long long drawnCalls = f.game->lastFrameCost().drawCalls;
    const std::vector<unsigned char> first = f.game->captured();
    f.frames(1);
    f.capture();
    ASSERT_EQ(f.game->lastFrameCost().worldKept, 1) << "the still world was drawn again";
    EXPECT_LT(f.game->lastFrameCost().drawCalls, drawnCalls);
    EXPECT_TRUE(f.game->captured() == first) << "the picture shown again is not the one drawn";

    World& world = f.game->world();
    Object &red = *world.find("Red"), &right = *world.find("Right"), &missing = *world.find("Missing");
    Object& cam = *world.find("Cam");
    const struct {
      const char* what;
      std::function<void(bool)> change;  // true: changed, false: as it was
    } changes[] = {
        {"moved", [&](bool on) { red.setPosition(on ? Vec3{0.6f, 1, 6} : Vec3{0, 1, 6}); }},
        {"recoloured", [&](bool on) { red.get<MeshRenderer>()->material.colour = on ? Colour{1, 1, 0, 1} : Colour{1, 0, 0, 1}; }},
        {"hidden", [&](bool on) { on ? right.hide() : right.show(); }},
        {"texture scrolled", [&](bool on) { missing.get<MeshRenderer>()->setTextureOffset(on ? Vec2{0.3f, 0.2f} : Vec2{0}); }},
        {"camera turned", [&](bool on) { cam.setRotation(on ? glm::angleAxis(0.1f, Vec3{0, 1, 0}) : Quat{1, 0, 0, 0}); }},
    };
    for (const auto& c : changes) {
      SCOPED_TRACE(c.what);
      c.change(true);
      f.capture();
      EXPECT_EQ(f.game->lastFrameCost().worldKept, 0);
      EXPECT_FALSE(f.game->captured() == first) << "the picture before the change was shown";
      c.change(false);
      f.capture();
      const std::vector<unsigned char> drawn = f.game->captured();
      f.frames(1);
      f.capture();
      EXPECT_EQ(f.game->lastFrameCost().worldKept, 1) << "standing again, it was drawn again";
      EXPECT_TRUE(f.game->captured() == drawn) << "standing again, the picture shown is not the one drawn";
    }
  }
}

// Still scenery is drawn from merged meshes; one that then moves or hides must not stay behind.
TEST(Render, SceneryThatMovesOrHidesIsDrawnWhereItIsNow) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kScene, 320, 180);
  f.capture();
  f.capture();
  ASSERT_GT(f.pixel(160, 90).r, 240) << "the red box before it moves";
  f.game->world().find("Red")->setPosition({-3, 1, 5.5f});
  f.capture();
  EXPECT_LT(f.pixel(160, 90).r, 200) << "the red box stayed where it was";
  EXPECT_GT(f.pixel(82, 90).r, 240) << "the red box is not where it went";
  f.game->world().find("Right")->hide();
  f.capture();
  auto gone = f.pixel(238, 90);
  EXPECT_GT(gone.r + gone.g, 40) << "the hidden blue box is still drawn";
}

// The sun's map is kept between frames for still scenery, and moving casters are drawn over a
// copy of it: a wall's shadow must go with the wall when it moves away, come back with it, and
// leave nothing behind once it is a moving caster that moves away again.
TEST(Render, ShadowsFollowWhatCastsThem) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kEdges, 320, 180);
  Object* wall = f.game->world().find("Wall");
  auto shaded = [&] {
    f.capture();
    return f.pixel(160, 172).r + 40 < f.pixel(160, 100).r;
  };
  EXPECT_TRUE(shaded()) << "still wall, first frame";
  EXPECT_TRUE(shaded()) << "still wall, from the kept map";
  const struct {
    Vec3 at;
    bool shadow;
    const char* what;
  } steps[] = {{{100, 6, -3}, false, "the still wall moved away: its shadow stayed"},
               {{0, 6, -3}, true, "the wall came back: no shadow"},
               {{0, 6, -3}, true, "the wall standing again: its shadow went"},
               {{-100, 6, -3}, false, "the moving wall went away: its shadow stayed"},
               {{-100, 6, -3}, false, "the moving wall away: its shadow came back"}};
  for (const auto& s : steps) {
    wall->setPosition(s.at);
    EXPECT_EQ(shaded(), s.shadow) << s.what;
  }
}

// A large translucent panel with rounded corners is drawn as pieces: their seams must not show
// (a pixel drawn twice is darker, one missed lighter), and the corners stay round.
TEST(Render, RoundedPanelPiecesMeetWithoutSeams) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kScene, 320, 180);
  UiPainter painter;
  std::string error;
  ASSERT_TRUE(painter.init(error)) << error;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  painter.begin(320, 180);
  painter.rect({20.5f, 20.5f, 280, 140}, {1, 1, 1, 0.5f}, 12);
  painter.flush();
  std::vector<unsigned char> row(320 * 4), column(180 * 4);
  glReadPixels(0, 90, 320, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
  // Across the middle: black outside, half grey inside everywhere, half covered at the edges.
  EXPECT_LT(row[10 * 4], 5);
  for (int x = 22; x < 300; ++x) ASSERT_NEAR(row[x * 4], 128, 2) << "at x = " << x;
  EXPECT_NEAR(row[20 * 4], 64, 12) << "the left edge is not smoothed";
  std::vector<unsigned char> px(4);
  for (int y = 22; y < 160; ++y) {
    glReadPixels(60, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    ASSERT_NEAR(px[0], 128, 2) << "at y = " << y;
  }
  // The corner's pixel lies outside the rounding.
  glReadPixels(21, 21, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  EXPECT_LT(px[0], 20);
}

// The world is not shaded under what this frame's UI paints opaquely: it must still show at once
// everywhere else, beside an opaque image, through a translucent one, in a picture's clear
// corners, and where an opaque image was the frame before.
const char* kCovered = R"({
  "environment": {"sky": [0.2, 0.4, 0.9], "fog": [0.2, 0.4, 0.9], "fogStart": 900, "fogEnd": 1000},
  "objects": [
    {"name": "Cam", "position": [0, 0, 0], "camera": {}},
    {"name": "Wall", "position": [0, 0, 4], "shape": "box", "size": [40, 40, 0.5],
     "material": {"colour": [1, 0, 0], "unlit": true}},
    {"name": "Hud", "canvas": {}, "children": [
      {"name": "Solid", "image": {"rect": {"anchor": [0, 1], "pivot": [0, 1], "offset": [40, -40], "size": [200, 120]},
                                  "colour": [0, 1, 0]}},
      {"name": "Veil", "image": {"rect": {"anchor": [1, 0], "pivot": [1, 0], "offset": [-40, 40], "size": [200, 120]},
                                 "colour": [0, 0, 0, 0.5]}},
      {"name": "Card", "image": {"rect": {"size": [400, 400]}, "picture": "panel.png"}}]}
  ]})";

TEST(Render, WorldShowsWhereverTheUiIsNotOpaque) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kCovered, 640, 360);
  f.capture();
  auto red = [&](int x, int y) {
    auto p = f.pixel(x, y);
    return p.r > 240 && p.g < 15 && p.b < 15;
  };
  // The opaque image covers 20..120 x 20..80 from the top-left corner of this 640x360 window.
  EXPECT_GT(f.pixel(70, 50).g, 240);
  EXPECT_LT(f.pixel(70, 50).r, 15);
  const struct {
    int x, y;
    const char* what;
  } world[] = {{18, 50, "left of the opaque image"},    {122, 50, "right of it"},
               {70, 18, "above it"},                     {70, 82, "below it"},
               {70, 310, "where it would be upside down"}, {570, 50, "where it would be mirrored"},
               {221, 81, "in the card's clear corner"}};
  for (const auto& w : world) EXPECT_TRUE(red(w.x, w.y)) << w.what;
  auto veiled = f.pixel(570, 310);
  EXPECT_NEAR(veiled.r, 128, 8) << "through the translucent image";
  EXPECT_LT(veiled.g + veiled.b, 15);
  auto card = f.pixel(320, 180);
  EXPECT_GT(card.g, 230) << "the card's opaque middle";
  // The frame after the opaque image and the card went: the world where they were.
  f.game->world().find("Hud/Solid")->hide();
  f.game->world().find("Hud/Card")->hide();
  f.capture();
  EXPECT_TRUE(red(70, 50)) << "where the opaque image was";
  EXPECT_TRUE(red(320, 180)) << "where the card was";
}

// A narrow wall against the sky, under an opaque image and a picture card.
const char* kScaled = R"({
  "environment": {"sky": [0.2, 0.4, 0.9], "fog": [0.2, 0.4, 0.9], "fogStart": 900, "fogEnd": 1000},
  "objects": [
    {"name": "Cam", "position": [0, 0, 0], "camera": {}},
    {"name": "Wall", "position": [0, 0, 4], "shape": "box", "size": [2, 40, 0.5],
     "material": {"colour": [1, 0, 0], "unlit": true}},
    {"name": "Hud", "canvas": {}, "children": [
      {"name": "Solid", "image": {"rect": {"anchor": [0, 1], "pivot": [0, 1], "offset": [20, -40], "size": [150, 120]},
                                  "colour": [0, 1, 0]}},
      {"name": "Card", "image": {"rect": {"anchor": [1, 0], "pivot": [1, 0], "offset": [-40, 40], "size": [160, 160]},
                                 "picture": "panel.png"}}]}
  ]})";

// The world drawn at a lower resolution scale, stretched over the window: the UI over it is the
// same to the pixel, the world keeps its place and orientation, and it is really drawn smaller
// (a hard edge comes out filtered).
TEST(Render, WorldAtALowerScaleKeepsTheUiSharpAndTheWorldInPlace) {
  struct Frame {
    std::vector<unsigned char> px;
    int w = 0;
    test::GameFixture::Rgb at(int x, int y) const {
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      return {px[i], px[i + 1], px[i + 2]};
    }
  };
  auto drawAt = [](float scale, Frame& out, std::string& skip) {
    ScriptRegistry reg;
    test::GameFixture f(reg);
    f.worldScale = scale;
    if (!f.open(kScaled, 640, 360)) {
      skip = f.skipReason.empty() ? "the inline scene did not open" : f.skipReason;
      return;
    }
    f.frames(2);
    f.capture();
    out.px = f.game->captured();
    out.w = f.game->width();
    EXPECT_FLOAT_EQ(f.game->lastFrameCost().worldScale, scale);
  };
  Frame full, scaled;
  std::string skip;
  drawAt(1.0f, full, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  drawAt(0.6f, scaled, skip);
  ASSERT_TRUE(skip.empty()) << skip;
  ASSERT_EQ(full.px.size(), scaled.px.size());

  // The opaque image (10..85 x 20..80 from the top-left corner of this half-size canvas) and the
  // card's middle: the same.
  int differing = 0;
  for (int y = 23; y < 77; ++y)
    for (int x = 13; x < 82; ++x) differing += full.at(x, y).g != scaled.at(x, y).g || full.at(x, y).r != scaled.at(x, y).r;
  for (int y = 275; y < 325; ++y)
    for (int x = 555; x < 605; ++x) {
      auto a = full.at(x, y), b = scaled.at(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(differing, 0) << "the UI was drawn at the world's scale";

  auto red = [](test::GameFixture::Rgb p) { return p.r > 240 && p.g < 15 && p.b < 15; };
  auto sky = [](test::GameFixture::Rgb p) { return p.r < 80 && p.b > 170; };
  const int row = 100;  // above the horizon, right of the opaque image
  for (const Frame* f : {&full, &scaled}) {
    EXPECT_TRUE(red(f->at(320, row))) << "the wall ahead, in the middle";
    EXPECT_TRUE(sky(f->at(200, row))) << "the sky left of it";
    EXPECT_TRUE(sky(f->at(620, 10))) << "the sky in the top right corner";
    EXPECT_TRUE(red(f->at(320, 350))) << "the wall at the bottom";
  }
  // The wall's left edge: sharp at full scale, filtered when drawn smaller.
  int blendedFull = 0, blendedScaled = 0;
  for (int x = 180; x < 320; ++x) {
    blendedFull += !red(full.at(x, row)) && !sky(full.at(x, row));
    blendedScaled += !red(scaled.at(x, row)) && !sky(scaled.at(x, row));
  }
  EXPECT_EQ(blendedFull, 0);
  EXPECT_GE(blendedScaled, 1) << "the world was not drawn at the lower scale";
  // The world beside the opaque image's edges, where the scaled picture's filtering reaches.
  EXPECT_TRUE(sky(scaled.at(7, 50))) << "left of the opaque image";
  EXPECT_TRUE(sky(scaled.at(88, 50))) << "right of it";
  EXPECT_TRUE(sky(scaled.at(50, 83))) << "below it";
}

// Chosen each frame, the scale falls to its floor of 0.6 when every frame is over the budget,
// and stays at one when none is.
TEST(Render, WorldScaleFollowsTheFrameBudget) {
  for (const auto& [budget, lowest, highest] : {std::tuple{1e-7, 0.6f, 0.6f}, std::tuple{10.0, 1.0f, 1.0f}}) {
    ScriptRegistry reg;
    test::GameFixture f(reg);
    f.worldScale = 0;
    f.frameBudget = budget;
    KOVEL_OPEN_OR_SKIP(f, kScaled, 320, 180);
    float least = 1, last = 0;
    for (int i = 0; i < 40; ++i) {
      f.frames(1);
      last = f.game->lastFrameCost().worldScale;
      least = std::min(least, last);
    }
    EXPECT_FLOAT_EQ(last, highest) << "budget " << budget;
    EXPECT_GE(least, lowest) << "budget " << budget;
  }
}

// Still scenery 300 m ahead: a house-sized box and a small one (under 0.25 m about) before it.
std::string farScenery(int fov) {
  return R"({
  "environment": {"sky": [0.2, 0.4, 0.9], "fog": [0.2, 0.4, 0.9], "fogStart": 900, "fogEnd": 1000},
  "objects": [
    {"name": "Cam", "position": [0, 0, 0], "camera": {"fov": )" + std::to_string(fov) + R"(, "far": 1000}},
    {"name": "House", "position": [0, 0, 302], "shape": "box", "size": [4, 4, 1], "material": {"colour": [1, 0, 0], "unlit": true}},
    {"name": "Small", "position": [0, 0, 300], "shape": "box", "size": [0.3, 0.3, 0.1], "material": {"colour": [0, 1, 0], "unlit": true}}
  ]})";
}

// Seen from afar, still scenery is drawn without the members that would be under two pixels
// across; through a long lens the same distance shows them, and they are drawn.
TEST(Render, FarSceneryLeavesOutOnlyWhatWouldBeUnderTwoPixels) {
  long long triangles[2] = {0, 0};
  int i = 0;
  for (int fov : {60, 1}) {
    ScriptRegistry reg;
    test::GameFixture f(reg);
    KOVEL_OPEN_OR_SKIP(f, farScenery(fov), 320, 180);
    f.frames(1);  // the batches are made on the first
    // The second frame is drawn (from the third on, the still world's picture is shown again).
    f.capture();
    ASSERT_EQ(f.game->lastFrameCost().worldKept, 0) << "the frame counted was not drawn";
    triangles[i++] = f.game->lastFrameCost().triangles;
    if (fov == 1) {
      auto small = f.pixel(160, 90), house = f.pixel(160, 40);
      EXPECT_GT(small.g, 240) << "the small box through the long lens";
      EXPECT_LT(small.r, 15);
      EXPECT_GT(house.r, 240) << "the house behind it";
    }
  }
  // A box is 12 triangles: at 60 degrees only the house's are drawn.
  EXPECT_EQ(triangles[1] - triangles[0], 12) << triangles[0] << " against " << triangles[1];
}

// The UI draws a large picture without blending where the picture is opaque: a part that
// reaches, or filters in, a texel that is not fully opaque must be blended.
TEST(Render, PicturesAreOpaqueOnlyWhereEveryTexelReadIs) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kScene, 320, 180);
  const std::string dir = ::testing::TempDir() + "/opaque-pictures";
  std::filesystem::create_directories(dir);
  // 64 x 64 opaque, but a clear 8 x 8 corner at the top left and one texel at (40, 50) of alpha 200.
  std::vector<unsigned char> px(64 * 64 * 4, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) px[(y * 64 + x) * 4 + 3] = 0;
  px[(50 * 64 + 40) * 4 + 3] = 200;
  std::string error;
  ASSERT_TRUE(writePng(dir + "/card.png", px, 64, 64, error)) << error;
  GlTextures pictures(dir, nullptr);
  const GLuint id = pictures.get("card.png").id;
  const struct {
    glm::vec4 uv;
    float w, h;
    bool opaque;
    const char* what;
  } cases[] = {
      {{0.3f, 0.2f, 0.5f, 0.45f}, 200, 200, true, "an opaque middle part, enlarged"},
      {{0, 0, 1, 1}, 400, 400, false, "the whole picture, with its clear corner"},
      {{0.125f, 0.125f, 0.5f, 0.5f}, 200, 200, false, "a part whose filtering reaches the clear corner"},
      {{0.55f, 0.7f, 0.7f, 0.85f}, 200, 200, false, "a part over the half-clear texel"},
      {{0.3f, 0.55f, 0.5625f, 0.75f}, 200, 200, true, "a part ending in the half-clear texel's cell, its filtering short of it"},
      {{0.3f, 0.2f, 0.5f, 0.45f}, 8, 8, false, "the opaque part drawn smaller than its texels"},
      {{0.3f, 0.2f, 1.5f, 0.45f}, 400, 200, false, "a part repeating past the edge"},
  };
  for (const auto& c : cases) EXPECT_EQ(pictures.opaqueOver(id, c.uv, c.w, c.h), c.opaque) << c.what;
  EXPECT_FALSE(pictures.opaqueOver(pictures.white().id, {0, 0, 1, 1}, 100, 100)) << "a texture that is not a loaded picture";
}

// Frames that ask little of the driver (scenes with no world camera: the splash, a canvas alone)
// in the game's own loop on the offscreen driver, where showing a frame waits for nothing: they
// are drawn in bounded memory and the game quits on time by itself, rather than queued faster
// than the software renderer draws them until it stalls (1.9 GB, and the watchdog's exit).
TEST(CameraLessFrames, AreDrawnInBoundedMemoryAndTheGameQuitsOnTime) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kovel-cameraless-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "canvas.json") << R"({"objects":[{"name":"Box","shape":"box"},
    {"name":"Hud","canvas":{},"children":[{"name":"T","text":{"text":"no camera"}}]}]})";
  std::ofstream(dir / "empty.json") << R"({"objects":[]})";
  struct Case {
    const char* what;
    std::string args;
  } cases[] = {
      {"the splash", ""},
      {"a box and a canvas", "--scenes '" + dir.string() + "' --scene canvas"},
      {"nothing at all", "--scenes '" + dir.string() + "' --scene empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("ALSOFT_DRIVERS", "null", 1);
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // Mesa's leaks (see the window tests)
      // A stall never ends, so a longer grace still catches it; a sanitizer build on a loaded
      // machine can take more than the default to wind the renderer down.
      ::setenv("KOVEL_QUIT_GRACE_MS", "5000", 1);
      std::string cmd = std::string("exec '") + KOVEL_BINARY + "' --settings :memory: --quit-after 3 " + c.args +
                        " >/dev/null 2>'" + (dir / "err.txt").string() + "'";
      ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage use{};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t done = 0;
    while ((done = ::wait4(child, &status, WNOHANG, &use)) == 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
      ::kill(child, SIGKILL);
      ::wait4(child, &status, 0, &use);
      ADD_FAILURE() << "still running 60 s after the start";
      continue;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "no offscreen window here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::ifstream err(dir / "err.txt");
    const std::string said((std::istreambuf_iterator<char>(err)), {});
    EXPECT_EQ(said.find("still running"), std::string::npos) << "the watchdog ended a stalled frame: " << said;
    EXPECT_LT(use.ru_maxrss, 600L * 1024) << "peak resident kB; the game's own use is about 150 MB";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kovel
