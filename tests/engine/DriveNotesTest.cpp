// A mishap while driving, in the real window on the real physics through SDL events: the car
// driven into a house with the keys knocks (the hit sound plays through the game's audio) and
// the fault comes up on a note low on the HUD in the driving report's words, for a few seconds,
// clear of the HUD's readouts, the sign prompts, the voice caption and the driving controls of
// every scheme, and under every panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RealGame.h"
#include "driving/FaultLog.h"
#include "driving/FaultRules.h"
#include "engine/BulletPhysics.h"
#include "platform/UiDriveControls.h"
#include "platform/Language.h"

namespace kovel {
namespace {

const char* const kNote = "HUD/FaultNote";

// Where a canvas's direct child stands on the canvas as it is now laid out.
Rect placed(const test::RealGame& g, const Object& o) {
  const CanvasScale c = g.game->screen().canvas();
  return placeRect(o.get<Widget>()->rect, Rect{0, 0, c.width, c.height});
}

int canvasOrder(const test::RealGame& g, const std::string& path) { return g.find(path).get<Canvas>()->order; }

TEST(DriveNotes, AHitIsHeardAndItsFaultNotedOnTheHudInTheReportsWords) {
  test::RealGame g;
  bool opened = g.open(1280, 720);
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened) << g.errorsSince(0);
  g.reopen(scenes::kGameplay, 0);
  const std::string engine = g.engineButton(30);
  ASSERT_FALSE(engine.empty());
  g.click(engine);
  const std::size_t mark = g.trace.size();
  EXPECT_FALSE(g.find(kNote).shown());

  // The wheel turned right at walking pace (the keys turn it fully only when slow), off the road
  // and into the houses beside it.
  test::RealGame::hold(SDLK_RIGHT, true);
  const FaultLog& log = *g.find("PlayerCar").get<FaultLog>();
  auto scraped = [&] {
    for (const Fault& f : log.faults())
      if (f.kind == "scrape" || f.kind == "scrape-car") return true;
    return false;
  };
  for (int i = 0; i < 20 * 60 && !scraped(); ++i) {
    test::RealGame::hold(SDLK_UP, g.game->physics().carState().speed < 11 / 3.6f);
    g.frames(1);
  }
  test::RealGame::hold(SDLK_UP, false);
  test::RealGame::hold(SDLK_RIGHT, false);
  ASSERT_TRUE(scraped()) << "the car never touched a house";
  g.frames(1);

  // The knock, in the frame of the contact's fault.
  std::string faultFrame;
  for (std::size_t i = mark; i < g.trace.size(); ++i)
    if (g.trace[i].find(" fault scrape") != std::string::npos) faultFrame = g.trace[i].substr(0, g.trace[i].find(" fault"));
  ASSERT_FALSE(faultFrame.empty());
  EXPECT_TRUE(g.traced(mark, faultFrame + " play Sounds/Hit")) << "no knock with the scrape at " << faultFrame;

  // The newest fault, as the report will say it.
  ASSERT_TRUE(g.find(kNote).shown());
  const std::string said = fillIn(tr(g.game->world().settings(), "{}."), faultSentence(log.faults().back()));
  EXPECT_EQ(g.find(std::string(kNote) + "/Text").get<Text>()->text(), said);
  EXPECT_EQ(said.rfind("Scraped ", 0), 0u) << said;

  const char* const shotDir = std::getenv("KOVEL_SHOTS");
  if (shotDir) {
    g.game->captureNextFrame();
    g.frames(1);
    std::string error;
    EXPECT_TRUE(g.game->writeCaptured(std::string(shotDir) + "/fault-note.png", error)) << error;
  }

  // Clear of everything it could cover, at three window shapes.
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{1600, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    g.resize(w, h);
    const Rect note = placed(g, g.find(kNote));
    auto clear = [&](const Object& o) {
      if (&o == &g.find(kNote) || !o.get<Widget>()) return;
      EXPECT_FALSE(note.overlaps(placed(g, o))) << o.path();
    };
    for (const char* canvas : {"HUD", "Prompts"})
      for (auto& child : g.find(canvas).children()) clear(*child);
    clear(g.find("Captions/Voice"));
    clear(g.find("Panels/EngineLayer/EngineButton"));
    for (auto& child : g.find("DriveCanvas/ControllerButtons").children()) clear(*child);
    for (ControlScheme scheme : {ControlScheme::TouchButtons, ControlScheme::SteeringWheel, ControlScheme::Tilt}) {
      Rect r[UiDriveControls::kControls];
      UiDriveControls::layout(scheme, g.game->screen().canvas(), r);
      for (const Rect& c : r) EXPECT_FALSE(c.w > 0 && note.overlaps(c)) << "a driving control of scheme " << int(scheme);
    }
    for (auto& [name, r] : g.shownTips()) EXPECT_FALSE(note.overlaps(r)) << name;
  }
  for (const char* panels : {"Panels", "PauseScreen", "EndScreen", "ReportScreen"})
    EXPECT_LT(canvasOrder(g, "HUD"), canvasOrder(g, panels)) << "the note would stand over " << panels;

  // It stands its few seconds, then goes.
  g.run(3.5);
  EXPECT_FALSE(g.find(kNote).shown());
  EXPECT_EQ(g.errorsSince(0), "");
}

}  // namespace
}  // namespace kovel
