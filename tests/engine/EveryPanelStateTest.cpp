// Every panel state a player reaches (found by playing the scenes, see PanelStates.h), in the
// real window through SDL mouse events: a click at the centre of each shown, pressable button
// that no modal panel covers runs its binding, and no house tip covers a button, the health bar
// or the driving controls at 16:9, 4:3 and 21:9. A new panel or button is covered without a new
// test.
#include <gtest/gtest.h>

#include "PanelStates.h"

namespace kovel {
namespace {

std::string describe(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h)) + ")";
}

// What no tip may cover, found on the screen as laid out: every shown button, the health bars,
// the on-screen driving controls.
std::vector<std::pair<std::string, Rect>> controlsOnScreen(const test::RealGame& g) {
  std::vector<std::pair<std::string, Rect>> out = g.driveControls();
  for (Object* o : g.shownButtons()) out.push_back({o->path(), g.game->screen().boxOf(o->id())->rect});
  for (const UiScreen::Box& b : g.game->screen().boxes())
    if (Object* o = g.game->world().objectById(b.id); o && o->shown() && o->name().rfind("Healthbar", 0) == 0)
      out.push_back({o->path(), b.rect});
  return out;
}

void expectNoTipCovers(const test::RealGame& g, const std::string& where) {
  auto controls = controlsOnScreen(g);
  for (auto& [tip, tipRect] : g.shownTips())
    for (auto& [control, rect] : controls)
      EXPECT_FALSE(tipRect.overlaps(rect)) << where << ": the " << tip << " " << describe(tipRect) << " covers " << control
                                           << " " << describe(rect);
}

TEST(EveryPanelState, EachButtonTakesAClickAtItsCentreAndNoTipCoversAControl) {
  test::RealGame g;
  bool opened = g.open();
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened) << g.errorsSince(0);
  struct Shape {
    const char* name;
    int w, h;
  } const shapes[] = {{"16:9", 320, 180}, {"4:3", 320, 240}, {"21:9", 420, 180}};
  std::size_t clicks = 0, tipsSeen = 0;
  auto tipsClear = [&](const test::PanelState& s) {
    for (const Shape& shape : shapes) {
      g.resize(shape.w, shape.h);
      ASSERT_EQ(g.game->width(), shape.w) << "the window did not take the size";
      tipsSeen += g.shownTips().size();
      expectNoTipCovers(g, std::string(shape.name) + ", " + s.name);
    }
    g.resize(shapes[0].w, shapes[0].h);
  };
  auto pressed = [&](const test::PanelState& s, const std::string& path, const test::ClickResult& r) {
    ++clicks;
    if (r.gone) {
      ADD_FAILURE() << s.name << ": " << path << " was on screen the first time and is not now";
      return;
    }
    EXPECT_TRUE(g.traced(r.mark, " press " + path)) << s.name << ": a click at the centre of " << path
                                                     << " does not press it"
                                                     << (r.inTheWay.empty() ? "" : "; in the way: " + r.inTheWay);
    EXPECT_EQ(g.errorsSince(r.mark), "") << s.name << ": pressing " << path;
  };
  auto states = test::walkPanelStates(g, tipsClear, pressed);
  EXPECT_GT(tipsSeen, 0u) << "no panel state showed a tip: the tip check saw nothing";
  // What was covered, for the log.
  std::printf("%zu clicks in %zu panel states:\n", clicks, states.size());
  for (const test::PanelState& s : states) std::printf("  %s (%zu buttons)\n", s.name.c_str(), s.buttons.size());
}

}  // namespace
}  // namespace kovel
