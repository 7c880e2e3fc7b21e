// Every button a player can see is one a mouse can press: in each panel state of each screen,
// a click at the centre of each shown, pressable button that no modal panel covers runs its
// binding. The states and buttons come from playing the scenes, so a new one is covered
// without a new test.
#include <gtest/gtest.h>

#include "PanelStates.h"

namespace kovel {
namespace {

TEST(EveryButton, AClickAtItsCentreRunsItsBinding) {
  test::RealGame g;
  bool opened = g.open();
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened) << g.errorsSince(0);
  std::size_t clicks = 0;
  auto states = test::walkPanelStates(
      g, [](const test::PanelState&) {},
      [&](const test::PanelState& state, const std::string& path, const test::ClickResult& r) {
        ++clicks;
        if (r.gone) {
          ADD_FAILURE() << state.name << ": " << path << " was on screen the first time and is not now";
          return;
        }
        EXPECT_TRUE(g.traced(r.mark, " press " + path))
            << state.name << ": a click at the centre of " << path << " does not press it"
            << (r.inTheWay.empty() ? "" : "; in the way: " + r.inTheWay);
        EXPECT_EQ(g.errorsSince(r.mark), "") << state.name << ": pressing " << path;
      });
  // What was covered, for the log.
  std::printf("%zu clicks in %zu panel states:\n", clicks, states.size());
  for (const test::PanelState& s : states) std::printf("  %s (%zu buttons)\n", s.name.c_str(), s.buttons.size());
}

}  // namespace
}  // namespace kovel
