// The driving report and the replay in the real window, reached as a player reaches them: a
// level driven on the window's physics with a deliberate fault (through the first stop zone
// without stopping), then the completion panel's Report button clicked, the replay opened with
// Enter, a fault's mark on the timeline clicked, both closed with the gamepad's B, and the report
// opened again with the pad alone.
#include <gtest/gtest.h>

#include <string>

#include "RealGame.h"
#include "driving/FaultLog.h"
#include "driving/LevelRun.h"
#include "driving/ReplayView.h"

namespace kovel {
namespace {

using test::RealGame;

TEST(ReportPanel, ReachedByClickKeyAndPadAfterARunWithAFault) {
  RealGame g;
  if (!g.open()) GTEST_SKIP() << g.skipReason;
  g.reopen(scenes::kGameplay, 1);
  World& world = g.game->world();
  const std::string engine = g.engineButton(30, 0.1);
  ASSERT_FALSE(engine.empty()) << "no START ENGINE";
  g.click(engine);
  // Straight on through the stop zone, then the careful driver to the finish.
  // At two physics steps a frame: the window draws half as often.
  g.game->setScriptedDrive(DriveInput{0.6f, 0, 0, false});
  g.frames(255, 1.0 / 30);
  g.game->setScriptedDrive(std::nullopt);
  g.game->setAutopilot(true);
  for (int i = 0; i < 90 * 30 && !g.find("EndScreen/Completepanel").shown(); ++i) g.frames(1, 1.0 / 30);
  g.game->setAutopilot(false);
  ASSERT_TRUE(g.find("EndScreen/Completepanel").shown()) << "no completion panel";
  g.run(2.5);  // the stars come

  const auto& faults = g.find("PlayerCar").get<FaultLog>()->faults();
  int early = -1;
  for (int i = 0; i < static_cast<int>(faults.size()); ++i)
    if (faults[i].kind == "stop-early") early = i;
  ASSERT_GE(early, 0) << "no stop-early fault";
  ASSERT_LT(early, 4) << "not on the report's first page";
  // The window's trace, which --trace writes, has the fault's line.
  EXPECT_TRUE(g.traced(0, " fault stop-early "));

  std::size_t from = g.trace.size();
  g.click("EndScreen/Completepanel/Report");
  ASSERT_TRUE(g.find("ReportScreen/ReportCard").shown()) << g.errorsSince(from);
  const std::string said = g.find("ReportScreen/ReportCard/Said" + std::to_string(early)).get<Text>()->text();
  EXPECT_EQ(said.rfind("Left the stop zone at ", 0), 0u) << said;

  // The card's first button, the replay, has the focus: Enter presses it.
  g.key(SDLK_RETURN);
  g.frames(1);
  ASSERT_TRUE(g.find("ReplayScreen/Bar").shown()) << "Enter did not start the replay";
  EXPECT_FALSE(g.find("ReportScreen/ReportCard").shown());
  const ReplayView& view = *g.find("ReplayScreen").get<ReplayView>();
  g.click("ReplayScreen/Bar/Mark" + std::to_string(early));
  const Text& caption = *g.find("ReplayScreen/Bar/Caption").get<Text>();
  for (int i = 0; i < 4 * 30 && caption.text().rfind("Left the stop zone", 0) != 0; ++i) g.frames(1, 1.0 / 30);
  EXPECT_EQ(caption.text().rfind("Left the stop zone", 0), 0u) << "the replay never showed the fault";
  EXPECT_NEAR(view.at(), view.faultAt(early), 0.05);
  g.game->captureNextFrame();
  g.frames(1);
  std::string error;
  if (const char* shot = std::getenv("KOVEL_REPORT_SHOT")) g.game->writeCaptured(shot, error);

  test::TestPad pad;
  if (!pad) GTEST_SKIP() << "no virtual gamepad";
  g.padButton(SDL_CONTROLLER_BUTTON_B);
  g.frames(1);
  EXPECT_FALSE(g.find("ReplayScreen/Bar").shown()) << "B did not close the replay";
  EXPECT_TRUE(g.find("ReportScreen/ReportCard").shown());
  g.padButton(SDL_CONTROLLER_BUTTON_B);
  g.frames(1);
  EXPECT_FALSE(g.find("ReportScreen/ReportCard").shown()) << "B did not close the report";
  EXPECT_TRUE(g.find("EndScreen/Completepanel").shown());
  // The pad alone: up from the panel's buttons to Report, and A.
  g.padButton(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(g.game->focusedWidget(), g.find("EndScreen/Completepanel/Report").id());
  g.padButton(SDL_CONTROLLER_BUTTON_A);
  g.frames(1);
  EXPECT_TRUE(g.find("ReportScreen/ReportCard").shown()) << "the pad did not open the report";
  EXPECT_EQ(g.errorsSince(from), "");
}

}  // namespace
}  // namespace kovel
