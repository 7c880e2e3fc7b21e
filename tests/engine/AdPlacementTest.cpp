// The house adverts in the real window: no tip covers a control or the health bar in any panel
// state at the common window shapes, and the full-screen card keeps to its moments and closes
// by its button, Escape or the pad's B.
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

TEST(AdPlacement, NoTipCoversAControlInAnyPanelStateAt16to9And4to3And21to9) {
  std::vector<test::PanelState> states;
  std::size_t tipsSeen = 0;
  {
    test::RealGame g;
    bool opened = g.open(320, 180);
    if (!g.game) GTEST_SKIP() << g.skipReason;
    ASSERT_TRUE(opened) << g.errorsSince(0);
    states = test::walkPanelStates(g, [&](const test::PanelState& s) {
      tipsSeen += g.shownTips().size();
      expectNoTipCovers(g, "16:9, " + s.name);
    });
  }
  EXPECT_GT(tipsSeen, 0u) << "no panel state showed a tip: the check saw nothing";
  for (auto [w, h, shape] : {std::tuple{320, 240, "4:3"}, std::tuple{420, 180, "21:9"}}) {
    test::RealGame g;
    ASSERT_TRUE(g.open(w, h)) << g.errorsSince(0);
    for (const test::PanelState& s : states) {
      std::string where = std::string(shape) + ", " + s.name;
      if (std::string problem = test::reach(g, s); !problem.empty()) ADD_FAILURE() << where << ": " << problem;
      expectNoTipCovers(g, where);
    }
  }
}

// The moment a click or a crash makes a request, with three minutes of play behind it, so that
// only the moment decides whether the card comes up.
struct CardGame : test::RealGame {
  void primed() { game->ads().played(HouseAds::kCardGap); }
  bool cardUp() const { return game->ads().interstitialOpen(); }
  // The second series under way, then failed: its failure asks for the card.
  void failed(bool primeFirst) {
    test::reach(*this, {"", scenes::kGameplay, 10, {{test::Step::Run, 1.0}}});
    if (primeFirst) primed();
    call("Controller", "gameplay1", "levelFailed");
    run(0.5);
  }
};

TEST(AdPlacement, TheCardComesOnlyAtItsMomentsAndClosesByItsButtonEscapeOrB) {
  CardGame g;
  bool opened = g.open();
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened) << g.errorsSince(0);
  // Never at a level's start: every button of level selection starts a scene (a level or the
  // menu) with its request.
  const test::PanelState selection{"level selection", scenes::kLevelSelection, 0, {}};
  test::reach(g, selection);
  for (const std::string& b : g.pressableButtons()) {
    test::reach(g, selection);
    g.primed();
    std::size_t mark = g.trace.size();
    g.click(b);
    g.run(0.5);
    EXPECT_FALSE(g.cardUp()) << "the card came up when " << b << " was pressed in level selection";
    if (g.traced(mark, " ad interstitial")) g.game->ads().closeInterstitial();
  }
  // Never over the pause panel: the drive's buttons that stop time.
  const test::PanelState drive{"driving", scenes::kGameplay, 10, {{test::Step::Run, 1.0}}};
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
