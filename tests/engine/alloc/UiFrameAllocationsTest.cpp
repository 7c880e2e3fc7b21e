// A UI frame in which nothing changed allocates nothing, in the scenes a player sees: counted as
// the frame benchmark counts them, by this program's own operator new on the main thread, through
// the game's count of the allocations made while the UI is laid out and drawn. A program of its
// own, so that no other test runs on the replaced allocation functions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../RealGame.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "engine/CountedAllocations.h"
#include "platform/Settings.h"

namespace kovel {
namespace {

TEST(UiFrameAllocations, AFrameWhoseUiDidNotChangeAllocatesNothing) {
  test::RealGame g;
  GameSetup setup = test::shippedGame(480, 270);
  setup.options.firstScene = scenes::kMainMenu;
  setup.openLinks = false;
  setup.allocationCount = counted::count;
  std::string error;
  g.game = Game::create(setup, error);
  if (!g.game) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver: " << error;
  g.w = 480;
  g.h = 270;
  counted::counting = true;
  ASSERT_TRUE(g.game->openFirstScene());
  World& world = g.game->world();

  struct Case {
    const char* what;
    const char* language;
    std::function<void()> open;  // brings the screen up
    int settle;                  // frames until it stands still (a driven readout: until the text caches have warmed)
  } cases[] = {
      {"the main menu with its house panels and focus ring", "en", [&] { g.reopen(scenes::kMainMenu, 0); }, 5},
      {"the settings panel over the main menu, its help card up (buttons covered)", "en",
       [&] {
         g.reopen(scenes::kMainMenu, 0);
         g.click("Canvas/Main/Buttons/Settings");
       },
       5},
      {"level selection read right to left (rows of buttons mirrored)", "ar",
       [&] { g.reopen(scenes::kLevelSelection, 0); }, 5},
      {"a lesson driven by the autopilot, its speed readout changing", "en",
       [&] {
         g.reopen(scenes::kGameplay, 0);
         const std::string button = g.engineButton(60, 0.1);
         ASSERT_FALSE(button.empty()) << "no START ENGINE";
         g.click(button);
         g.game->setAutopilot(true);
       },
       200},
      // Last: the line stays up for some seconds of real time.
      {"an error line over the main menu, cut to the window's width", "en",
       [&] {
         g.reopen(scenes::kMainMenu, 0);
         world.error("a scene fault long enough to be cut to the width of this small window, with more words after it");
       },
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    world.settings().setString("Language", c.language);
    g.frames(c.settle);
    long long ui = 0;
    for (int i = 0; i < 30; ++i) {
      g.frames(1);
      ui += g.game->lastFrameCost().uiAllocations;
    }
    EXPECT_EQ(ui, 0) << "allocations in 30 frames' UI";
    g.game->setAutopilot(false);
  }
}

}  // namespace
}  // namespace kovel
