// A picture a language has its own copy of (images/<language>/, made by tools/make_images.py for
// the countries whose stop sign says another word) is drawn in that copy's place while the
// language is the player's, in the UI and in the world alike; every other language draws the
// picture itself.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {
namespace {

// The shipped stop sign over the whole window, and on a box straight ahead.
const char* kScene = R"({
  "environment": {"sky": [0.2, 0.4, 0.9], "fog": [0.2, 0.4, 0.9], "fogStart": 900, "fogEnd": 1000},
  "objects": [
    {"name": "Cam", "position": [0, 1, 0], "camera": {"priority": 5}},
    {"name": "Hud", "canvas": {}, "children": [
      {"name": "Sign", "image": {"rect": {"anchor": [0, 0.5], "pivot": [0, 0.5], "offset": [0, 0], "size": [640, 720]},
                                 "picture": "sign_stop.png"}}]},
    {"name": "Board", "position": [0, 1, 3], "shape": "box", "size": [2.4, 2.4, 0.1],
     "material": {"texture": "sign_stop.png", "unlit": true}}
  ]})";

TEST(LocalPictures, TheLanguagesOwnStopSignIsDrawnWhereItHasOne) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, kScene, 320, 180);
  // Where the octagon is red and Japan's triangle, standing on its point, leaves the background:
  // seven tenths across and three quarters down the sign. The UI's sign fills the window's left
  // half; the board ahead shows its right half beside it.
  auto red = [&](int x, int y) {
    auto p = f.pixel(x, y);
    return p.r > 150 && p.g < 80 && p.b < 80;
  };
  auto octagons = [&] {
    f.capture();
    const bool ui = red(160 - 48, 135), world = red(185, 121);
    EXPECT_EQ(ui, world) << "the UI and the world draw the same picture";
    return ui;
  };
  const struct {
    const char* language;
    bool octagon;
  } cases[] = {{"en", true}, {"ja", false}, {"fr", true}, {"pt_BR", true}, {"ja", false}, {"en", true}};
  for (const auto& c : cases) {
    f.game->world().settings().setString("Language", c.language);
    f.frames(1);
    EXPECT_EQ(octagons(), c.octagon) << c.language;
  }
}

}  // namespace
}  // namespace kovel
