// The full-screen house card in the real window: it comes up after three minutes of play, never
// over the pause panel nor as a level starts, and closes by its button, Escape or the pad's B.
#include <gtest/gtest.h>

#include "PanelStates.h"

namespace kovel {
namespace {

// The moment a click or a crash makes a request, with three minutes of play behind it, so that
// only the moment decides whether the card comes up.
struct CardGame : test::RealGame {
  void primed() { game->ads().played(HouseAds::kCardGap); }
  bool cardUp() const { return game->ads().interstitialOpen(); }
  // The second series under way, then failed: its failure asks for the card, which comes once
  // the failure has been in sight a while.
  void failed(bool primeFirst) {
    test::reach(*this, test::PanelState::start("driving", scenes::kGameplay, 10, {test::Step::run(1)}));
    if (primeFirst) primed();
    call("Controller", "gameplay1", "levelFailed");
    run(HouseAds::kResultInSight + 0.5);
  }
};

TEST(HouseCard, ComesOnlyAtItsMomentsAndClosesByItsButtonEscapeOrB) {
  CardGame g;
  bool opened = g.open();
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened) << g.errorsSince(0);
  // Never at a level's start: every button of level selection starts a scene (a level or the
  // menu) with its request, the menu's a second after the press.
  const auto selection = test::PanelState::start("level selection", scenes::kLevelSelection, 0);
  test::reach(g, selection);
  for (const std::string& b : g.pressableButtons()) {
    test::reach(g, selection);
    g.primed();
    std::size_t mark = g.trace.size();
    g.click(b);
    g.run(1.5);
    EXPECT_FALSE(g.cardUp()) << "the card came up when " << b << " was pressed in level selection";
    if (g.traced(mark, " ad interstitial")) g.game->ads().closeInterstitial();
  }
  // Never over the pause panel: the drive's buttons that stop time, once the engine runs.
  const auto drive = test::PanelState::start(
      "driving", scenes::kGameplay, 10,
      {test::Step::run(1), test::Step::call("Controller", "gameplay1", "EngineStart"), test::Step::run(1)});
  test::reach(g, drive);
  int pauses = 0;
  for (const std::string& b : g.pressableButtons()) {
    test::reach(g, drive);
    g.primed();
    std::size_t mark = g.trace.size();
    g.click(b);
    if (!g.traced(mark, " timescale 0")) continue;
    ++pauses;
    EXPECT_TRUE(g.traced(mark, " ad interstitial")) << b << " pauses and asks for the card";
    EXPECT_FALSE(g.cardUp()) << "the card came up over the pause panel (" << b << ")";
  }
  EXPECT_GT(pauses, 0) << "no button of the drive pauses it";

  // A failure after three minutes of play: the card, over everything, until its button, Escape
  // or B closes it; a click elsewhere on it presses nothing.
  struct Closer {
    const char* what;
    std::function<void(CardGame&)> close;
  } closers[] = {
      {"its button", [](CardGame& c) { c.clickAt(HouseAds::closeRect(c.game->screen().canvas()).centre()); }},
      {"Escape", [](CardGame& c) { c.key(SDLK_ESCAPE); }},
      {"the pad's B", [](CardGame& c) { c.padButton(SDL_CONTROLLER_BUTTON_B); }},
  };
  for (const Closer& c : closers) {
    g.failed(true);
    ASSERT_TRUE(g.cardUp()) << "a failure after three minutes of play";
    std::size_t mark = g.trace.size();
    const Rect closeButton = HouseAds::closeRect(g.game->screen().canvas());
    for (const std::string& b : g.pressableButtons())
      if (!closeButton.contains(g.game->screen().centreOf(g.find(b).id()))) g.click(b);
    EXPECT_TRUE(g.cardUp()) << "a click beside the card's button closes it";
    EXPECT_FALSE(g.traced(mark, " press ")) << "the card lets a click through to the panel under it";
    c.close(g);
    EXPECT_FALSE(g.cardUp()) << c.what << " does not close the card";
    EXPECT_FALSE(g.traced(mark, " press ")) << c.what << " closed the card and pressed a button too";
    EXPECT_FALSE(g.traced(mark, " timescale ")) << c.what << " closed the card and paused or resumed too";
  }
  // The next failure within three minutes of play asks and gets no card.
  std::size_t mark = g.trace.size();
  g.failed(false);
  EXPECT_TRUE(g.traced(mark, " ad interstitial"));
  EXPECT_FALSE(g.cardUp()) << "a second card within three minutes of play";
}

}  // namespace
}  // namespace kovel
