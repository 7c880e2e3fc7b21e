// Speed limits in the real window, through SDL's key events on the real physics. In the village
// lesson the HUD shows the limit where the car is, beside the speedometer, in the player's units,
// and the signs say the same; holding the accelerator down from the 80 into the 50 earns the
// serious speeding fault, said on the fault note and in the report's words with both speeds;
// the voice announced the lower limit before it.
// (Keeping to the limits earns none: KeyboardDriver's village row.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RealGame.h"
#include "driving/FaultLog.h"
#include "driving/LevelState.h"
#include "engine/Screenshot.h"
#include "platform/Rendering.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

TEST(SpeedLimitWindow, TheHudShowsTheLimitAndSpeedingPastItIsAFault) {
  struct Case {
    bool mph;
    std::string outside, village;  // the numbers the HUD shows: outside the village, in it
    std::string unit, signPicture;
  };
  const Case cases[] = {{false, "80", "50", "km/h", "sign_limit_50.png"},
                        {true, "50", "30", "mph", "sign_limit_30mph.png"}};
  test::RealGame g;
  bool opened = g.open(640, 360);
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    g.reopen(scenes::kVillage, kVillageLevel);
    g.game->world().settings().setInt("SpeedUnits", c.mph ? 1 : 0);
    g.game->world().loadScene(scenes::kVillage);  // the signs read the units as the scene opens
    g.frames(2);
    const std::string level = "Levels/Level" + std::to_string(kVillageLevel);
    EXPECT_EQ(g.find(level + "/LimitNorth1").get<MeshRenderer>()->material.texture, c.signPicture);
    const std::string engine = g.engineButton(20);
    ASSERT_FALSE(engine.empty()) << "no START ENGINE in 20 s";
    g.key(SDLK_RETURN);
    const std::size_t mark = g.trace.size();
    g.frames(30);
    EXPECT_TRUE(g.find("HUD/SpeedLimit").shown());
    EXPECT_EQ(g.find("HUD/SpeedLimit/Number").get<Text>()->text(), c.outside);

    test::RealGame::hold(SDLK_UP, true);
    bool faulted = false;
    for (int i = 0; i < 40 * 60 && !faulted; ++i) {
      g.frames(1);
      faulted = g.traced(mark, " fault speeding");
    }
    test::RealGame::hold(SDLK_UP, false);
    g.frames(1);
    ASSERT_TRUE(faulted) << "no speeding fault with the accelerator held into the village";
    EXPECT_TRUE(g.traced(mark, " play Sounds/Limit")) << "the lower limit ahead was not announced";
    EXPECT_EQ(g.find("HUD/SpeedLimit/Number").get<Text>()->text(), c.village);
    const auto& faults = g.find("PlayerCar").get<FaultLog>()->faults();
    ASSERT_EQ(faults.size(), 1u);
    const Fault& f = faults.front();
    EXPECT_EQ(f.kind, "speeding-serious") << "far over the limit at once, not after 3 s";
    EXPECT_NEAR(f.number("limit"), c.mph ? 30 * 1.609344f : 50, 0.01f);
    EXPECT_GT(f.number("speed"), f.number("limit") * 1.3f);
    const std::string note = g.find("HUD/FaultNote/Text").get<Text>()->text();
    EXPECT_TRUE(g.find("HUD/FaultNote").shown());
    EXPECT_NE(note.find("where the limit is " + c.village + " " + c.unit), std::string::npos) << note;
    if (const char* dir = std::getenv("KOVEL_TEST_SHOTS")) {
      std::string error;
      writePng(std::string(dir) + "/village-speeding-" + (c.mph ? "mph" : "kmh") + ".png", readFramePixels(g.w, g.h), g.w,
               g.h, error);
    }
  }
}

}  // namespace
}  // namespace kovel
