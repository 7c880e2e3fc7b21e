// What the game's own overlays keep clear of on a laid-out screen: the controls and the readouts
// a scene marks, shown ones only.
#include <gtest/gtest.h>

#include "platform/TestWorld.h"
#include "platform/UiScreen.h"

namespace kovel {
namespace {

TEST(UiScreen, KeepClearListsTheShownControlsAndMarkedReadouts) {
  ScriptRegistry reg;
  test::TestWorld tw(reg);
  ASSERT_TRUE(tw.open("s", R"({"objects": [{"name": "Ui", "canvas": {}, "children": [
    {"name": "Panel", "image": {"rect": {"size": [600, 400]}}, "children": [
      {"name": "Go", "button": {"rect": {"anchor": [0, 0], "pivot": [0, 0], "offset": [10, 10], "size": [100, 40]}}},
      {"name": "Label", "text": {"rect": {"size": [200, 40]}, "text": "a label"}}]},
    {"name": "Health", "image": {"rect": {"anchor": [0, 1], "pivot": [0, 1], "size": [320, 30]}, "keepClear": true}},
    {"name": "Volume", "slider": {"rect": {"anchor": [1, 0], "pivot": [1, 0], "size": [200, 30]}}},
    {"name": "Name", "text": {"rect": {"anchor": [1, 1], "pivot": [1, 1], "size": [200, 40]}, "editable": true}},
    {"name": "Gone", "shown": false, "button": {"rect": {"size": [50, 50]}}}]}]})"));
  UiScreen screen;
  screen.layout(*tw.world, 1280, 720);
  std::vector<Rect> clear = screen.keepClear(*tw.world);
  std::vector<Rect> expected = {
      {350, 170, 100, 40},   // the button, inside its panel; not the panel, not its label
      {0, 690, 320, 30},     // the readout marked keepClear
      {1080, 0, 200, 30},    // the slider
      {1080, 680, 200, 40},  // the text field
  };
  EXPECT_EQ(clear, expected) << "the hidden button is left out";
}

}  // namespace
}  // namespace kovel
