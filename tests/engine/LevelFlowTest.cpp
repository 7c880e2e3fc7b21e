// The way into and out of a level in the real window, on the shipped scene and the real physics,
// through SDL events: the win kept when the completion panel is left at once, the pause and the
// skip of an intro and its card, one failure giving one panel that says why, and the grade of the
// completion panel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RealGame.h"
#include "driving/LevelRun.h"
#include "platform/Settings.h"

namespace kovel {
namespace {

using test::RealGame;

// The careful driver from START ENGINE to the completion panel, at two physics steps a frame.
bool driveToTheCompletionPanel(RealGame& g) {
  const std::string engine = g.engineButton(30, 0.1);
  if (engine.empty()) return false;
  g.click(engine);
  g.game->setAutopilot(true);
  for (int i = 0; i < 120 * 30 && !g.find("EndScreen/Completepanel").shown(); ++i) g.frames(1, 1.0 / 30);
  g.game->setAutopilot(false);
  return g.find("EndScreen/Completepanel").shown();
}

// Next (focused) or Home pressed as soon as the completion panel comes, before its stars: the
// next tile is unlocked all the same. Level 2 ends in a parking bay, level 11 at a finish line.
TEST(LevelFlow, LeavingTheCompletionPanelAtOnceKeepsTheUnlock) {
  RealGame g;
  if (!g.open()) GTEST_SKIP() << g.skipReason;
  struct Case {
    int level;
    SDL_Keycode key;  // Enter presses the focused Next; Home is clicked
  };
  for (const Case c : {Case{2, SDLK_RETURN}, Case{11, 0}}) {
    SCOPED_TRACE(c.level);
    g.reopen(scenes::kGameplay, c.level);
    ASSERT_TRUE(driveToTheCompletionPanel(g)) << "no completion panel";
    ASSERT_FALSE(g.find("EndScreen/Completepanel/Stars/Star1").shown()) << "the stars came before the test left";
    const std::size_t from = g.trace.size();
    if (c.key) {
      g.key(c.key);
      EXPECT_TRUE(g.traced(from, " press EndScreen/Completepanel/Next"));
    } else {
      g.click("EndScreen/Completepanel/Home");
      EXPECT_TRUE(g.traced(from, " press EndScreen/Completepanel/Home"));
    }
    g.frames(3);
    const std::string key = "levels" + std::to_string(c.level);
    EXPECT_EQ(g.game->world().settings().getInt(key), 1) << key << " was not stored";
  }
}

}  // namespace
}  // namespace kovel
