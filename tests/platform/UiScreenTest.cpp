// The core's hit test, pointer and keyboard focus on a small menu: a click lands on the topmost
// widget that takes the pointer, whatever transparent layers pass it on above; a modal backdrop
// keeps clicks and focus off what is behind it; focus follows panels opening and closing.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/Script.h"
#include "platform/UiFocus.h"
#include "platform/UiPointer.h"
#include "platform/UiScreen.h"

namespace kovel {
namespace {

// Opens and closes the dialog, as a menu script would.
class Dialogs : public Script {
 public:
  static constexpr const char* kTypeName = "Dialogs";
  void open() { world().find("Ui/Modal")->show(); }
  void close() { world().find("Ui/Modal")->hide(); }
};

// Reference pixels: the canvas is 1280x720 with y up; rects are centred offsets unless anchored.
const char* kMenu = R"({"objects":[
  {"name":"Menu","scripts":[{"type":"Dialogs"}]},
  {"name":"Ui","canvas":{},"children":[
    {"name":"Back","image":{"rect":{"size":[1280,720]},"colour":[0,0,0,0]},"children":[
      {"name":"Play","button":{"rect":{"offset":[0,100],"size":[300,80]},"shortcut":"go","onPress":{"target":"Menu","call":"Dialogs.open"}},
       "children":[{"name":"Icon","image":{"rect":{"anchor":[0,0.5],"pivot":[0,0.5],"size":[60,60]}}}]},
      {"name":"Quit","button":{"rect":{"offset":[0,0],"size":[300,80]},"cancel":true,"onPress":{"target":"Menu","call":"Dialogs.open"}}},
      {"name":"Volume","slider":{"rect":{"offset":[0,-100],"size":[300,60]},"min":0,"max":1,"value":0.5}}]},
    {"name":"Veil","image":{"rect":{"size":[1280,720]},"colour":[0,0,0,0]}},
    {"name":"Caption","text":{"rect":{"offset":[0,0],"size":[600,40]},"text":"over Quit","pointer":"ignore"}},
    {"name":"Modal","shown":false,"image":{"rect":{"size":[1280,720]},"colour":[0,0,0,0.5],"pointer":"stop"},"children":[
      {"name":"No","button":{"rect":{"offset":[-100,-250]},"cancel":true,"onPress":{"target":"Menu","call":"Dialogs.close"}}},
      {"name":"Yes","button":{"rect":{"offset":[100,-250]}}}]}]}]})";

class UiScreenTest : public ::testing::Test {
 protected:
  UiScreenTest() : w(reg) {
    reg.add<Dialogs>("Dialogs").op("open", &Dialogs::open).op("close", &Dialogs::close);
  }
  void SetUp() override {
    ASSERT_TRUE(w.open("menu", kMenu)) << (w.errors().empty() ? "" : w.errors()[0]);
    w.frames(1);
    relayout();
  }
  void relayout() { screen.layout(*w.world, 1280, 720); }
  std::string hitAt(Vec2 p) {
    Object* o = screen.hit(*w.world, p);
    return o ? o->path() : "nothing";
  }
  Vec2 centre(const char* path) { return screen.centreOf(w.world->find(path)->id()); }
  void click(const char* path) {
    Vec2 c = centre(path);
    pointer.down(*w.world, screen, 1, c);
    pointer.up(*w.world, screen, 1, c);
    w.frames(1);
    relayout();
  }
  ScriptRegistry reg;
  test::TestWorld w;
  UiScreen screen;
  UiPointer pointer;
};

TEST_F(UiScreenTest, AClickGoesToTheTopmostWidgetThatTakesThePointer) {
  struct Case {
    const char* what;
    Vec2 at;
    const char* lands;
  } cases[] = {
      {"a button under two transparent full-screen layers", {640, 460}, "Ui/Back/Play"},
      {"its icon passes the click to the button", {500, 460}, "Ui/Back/Play"},
      {"a label that ignores the pointer", {640, 360}, "Ui/Back/Quit"},
      {"a slider", {640, 260}, "Ui/Back/Volume"},
      {"an empty part of the screen", {100, 100}, "nothing"},
  };
  for (auto& c : cases) EXPECT_EQ(hitAt(c.at), c.lands) << c.what;
}

TEST_F(UiScreenTest, AModalBackdropKeepsClicksOffWhatIsBehindIt) {
  std::string why;
  EXPECT_TRUE(screen.reachable(*w.world, *w.world->find("Ui/Back/Play"), why)) << why;
  EXPECT_FALSE(screen.reachable(*w.world, *w.world->find("Ui/Modal/Yes"), why));
  EXPECT_EQ(why, "Ui/Modal/Yes is not on screen (it or a parent is hidden, or it has no widget)");

  click("Ui/Back/Play");
  EXPECT_TRUE(w.saw("press Ui/Back/Play"));
  EXPECT_TRUE(w.world->find("Ui/Modal")->shown());
  EXPECT_FALSE(screen.reachable(*w.world, *w.world->find("Ui/Back/Play"), why));
  EXPECT_EQ(why, "Ui/Back/Play is covered by Ui/Modal");
  w.take();
  // A click where Play was lands on the backdrop: nothing is pressed.
  Vec2 c = centre("Ui/Back/Play");
  pointer.down(*w.world, screen, 1, c);
  pointer.up(*w.world, screen, 1, c);
  EXPECT_TRUE(w.take().empty());
}

TEST_F(UiScreenTest, APressNeedsTheReleaseOverTheSameWidget) {
  Vec2 c = centre("Ui/Back/Play");
  pointer.down(*w.world, screen, 1, c);
  pointer.up(*w.world, screen, 1, {100, 100});
  EXPECT_FALSE(w.saw("press Ui/Back/Play"));
  // A slider follows its drag: the knob's travel leaves half a knob at each end.
  Vec2 s = centre("Ui/Back/Volume");
  pointer.down(*w.world, screen, 2, s);
  pointer.move(*w.world, screen, 2, {s.x + 1000, s.y});
  pointer.up(*w.world, screen, 2, s);
  EXPECT_FLOAT_EQ(w.world->find("Ui/Back/Volume")->get<Slider>()->value(), 1.0f);
}

TEST_F(UiScreenTest, FocusMovesBetweenReachableWidgetsAndComesBackWhenAPanelCloses) {
  UiFocus focus;
  auto focused = [&] {
    focus.update(*w.world, screen);
    Object* o = w.world->objectById(focus.focused());
    return o ? o->path() : std::string("nothing");
  };
  EXPECT_EQ(focused(), "Ui/Back/Play") << "the first button is focused when the screen opens";
  focus.move(*w.world, screen, UiFocus::Direction::Down);
  EXPECT_EQ(focused(), "Ui/Back/Quit");
  focus.move(*w.world, screen, UiFocus::Direction::Down);
  EXPECT_EQ(focused(), "Ui/Back/Volume");
  focus.move(*w.world, screen, UiFocus::Direction::Right);
  EXPECT_FLOAT_EQ(w.world->find("Ui/Back/Volume")->get<Slider>()->value(), 0.6f) << "a slider steps a tenth";
  focus.move(*w.world, screen, UiFocus::Direction::Down);
  EXPECT_EQ(focused(), "Ui/Back/Volume") << "nothing further down";
  focus.move(*w.world, screen, UiFocus::Direction::Up);
  EXPECT_EQ(focused(), "Ui/Back/Quit");

  // Enter on Quit opens the dialog; its first button takes the focus and the menu behind is out.
  EXPECT_TRUE(focus.activate(*w.world, screen));
  w.frames(1);
  relayout();
  EXPECT_EQ(focused(), "Ui/Modal/No");
  focus.move(*w.world, screen, UiFocus::Direction::Up);
  EXPECT_EQ(focused(), "Ui/Modal/No") << "the focus stays in the panel";
  focus.move(*w.world, screen, UiFocus::Direction::Right);
  EXPECT_EQ(focused(), "Ui/Modal/Yes");

  // Escape presses the panel's cancel button, not the menu's behind it; the focus goes back to Quit.
  w.take();
  EXPECT_TRUE(focus.cancel(*w.world, screen));
  EXPECT_EQ(w.take().front(), "press Ui/Modal/No");
  w.frames(1);
  relayout();
  EXPECT_EQ(focused(), "Ui/Back/Quit");
  EXPECT_TRUE(focus.cancel(*w.world, screen));
  EXPECT_EQ(w.take().front(), "press Ui/Back/Quit") << "the menu's own cancel button";
}

// A shortcut key presses its button only while a click could reach it.
TEST_F(UiScreenTest, AShortcutPressesItsButtonWhileItIsReachable) {
  UiFocus focus;
  w.take();
  EXPECT_FALSE(focus.shortcut(*w.world, screen, "stop")) << "no button has it";
  EXPECT_FALSE(focus.shortcut(*w.world, screen, "")) << "the buttons without a shortcut";
  EXPECT_TRUE(w.take().empty());
  EXPECT_TRUE(focus.shortcut(*w.world, screen, "go"));
  EXPECT_EQ(w.take().front(), "press Ui/Back/Play");
  w.frames(1);
  relayout();
  EXPECT_FALSE(focus.shortcut(*w.world, screen, "go")) << "the dialog's backdrop covers Play";
  EXPECT_TRUE(w.take().empty());
}

TEST(UiScreen, KeepClearListsTheShownControlsReadoutsAndWhatIsDrawn) {
  ScriptRegistry reg;
  test::TestWorld tw(reg);
  ASSERT_TRUE(tw.open("s", R"({"objects": [{"name": "Ui", "canvas": {}, "children": [
    {"name": "Panel", "image": {"rect": {"size": [600, 400]}}, "children": [
      {"name": "Go", "button": {"rect": {"anchor": [0, 0], "pivot": [0, 0], "offset": [10, 10], "size": [100, 40]}}},
      {"name": "Label", "text": {"rect": {"size": [200, 40]}, "text": "a label"}}]},
    {"name": "Health", "image": {"rect": {"anchor": [0, 1], "pivot": [0, 1], "size": [320, 30]}, "keepClear": true}},
    {"name": "Volume", "slider": {"rect": {"anchor": [1, 0], "pivot": [1, 0], "size": [200, 30]}}},
    {"name": "Name", "text": {"rect": {"anchor": [1, 1], "pivot": [1, 1], "size": [200, 40]}, "editable": true}},
    {"name": "Gone", "shown": false, "button": {"rect": {"size": [50, 50]}}},
    {"name": "Layout", "image": {"rect": {"size": [1280, 720]}, "colour": [0, 0, 0, 0]}, "children": [
      {"name": "Blank", "text": {"rect": {"size": [300, 40]}, "text": ""}}]}]}]})"));
  UiScreen screen;
  screen.layout(*tw.world, 1280, 720);
  std::vector<Rect> clear{{1, 2, 3, 4}};  // the last frame's: replaced, not added to
  screen.keepClear(*tw.world, clear);
  std::vector<Rect> expected = {
      {340, 160, 600, 400},  // the panel
      {350, 170, 100, 40},   // the button inside it
      {540, 340, 200, 40},   // its label
      {0, 690, 320, 30},     // the readout marked keepClear
      {1080, 0, 200, 30},    // the slider
      {1080, 680, 200, 40},  // the text field
  };
  EXPECT_EQ(clear, expected) << "the hidden button, the clear layout image and the empty text are left out";
}

}  // namespace
}  // namespace kovel
