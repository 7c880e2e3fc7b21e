// Every panel state a player reaches (found by playing the scenes, see PanelStates.h), in the
// real window through SDL mouse events: a click at the centre of each shown, pressable button
// that no modal panel covers runs its binding, and no house tip covers anything else drawn (a
// button, a panel, a card, a sign, the HUD, a line of text) or the driving controls, nor a
// caption anything but its own line, at 16:9, 4:3 and 21:9. A new panel or button is covered
// without a new test.
#include <gtest/gtest.h>

#include "PanelStates.h"
#include "platform/Language.h"

namespace kovel {
namespace {

std::string describe(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h)) + ")";
}

// Whether something of the widget is drawn: a button, a slider, a field, a picture, a coloured
// image, a line of text.
bool drawn(const Object& o) {
  if (o.get<Button>() || o.get<Slider>()) return true;
  if (auto* t = o.get<Text>()) return t->editable || !t->text().empty();
  if (auto* im = o.get<Image>()) return (!im->picture.empty() || im->colour().a > 0.02f) && im->fill() > 0;
  return false;
}

// What no tip may cover, found on the screen as laid out: everything shown that is drawn, the
// on-screen driving controls.
std::vector<std::pair<std::string, Rect>> drawnOnScreen(const test::RealGame& g) {
  std::vector<std::pair<std::string, Rect>> out = g.driveControls();
  for (const UiScreen::Box& b : g.game->screen().boxes())
    if (Object* o = g.game->world().objectById(b.id); o && o->shown() && drawn(*o)) out.push_back({o->path(), b.rect});
  return out;
}

bool within(const std::string& path, const std::string& root) { return path == root || path.rfind(root + "/", 0) == 0; }

void expectNoTipCovers(const test::RealGame& g, const std::string& where) {
  auto drawnThings = drawnOnScreen(g);
  for (auto& [tip, tipRect] : g.shownTips())
    for (auto& [thing, rect] : drawnThings)
      EXPECT_FALSE(tipRect.overlaps(rect)) << where << ": the " << tip << " " << describe(tipRect) << " covers " << thing
                                           << " " << describe(rect);
  // A caption line (the intro's, the voice prompts') keeps to itself: it covers nothing but its
  // own text (a modal panel's backdrop, which dims the whole screen, aside).
  const CanvasScale& canvas = g.game->screen().canvas();
  auto wholeScreen = [&](const Rect& r) { return r.x <= 0 && r.y <= 0 && r.x + r.w >= canvas.width && r.y + r.h >= canvas.height; };
  for (auto& [caption, captionRect] : drawnThings) {
    if (!within(caption, "Captions") || caption.find('/', 9) != std::string::npos) continue;
    for (auto& [thing, rect] : drawnThings)
      EXPECT_FALSE(!within(thing, caption) && !wholeScreen(rect) && captionRect.overlaps(rect))
          << where << ": the caption " << caption << " " << describe(captionRect) << " covers " << thing << " "
          << describe(rect);
  }
}

TEST(EveryPanelState, EachButtonTakesAClickAtItsCentreAndNoTipOrCaptionCoversWhatIsDrawn) {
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

// Every tip in every language, drawn in the real window at its smallest and at a large size:
// its letters stay inside its panel.
TEST(EveryPanelState, EveryTipsLettersStayInsideItsPanelInEveryLanguage) {
  test::RealGame g;
  bool opened = g.open();
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened) << g.errorsSince(0);
  HouseAds& ads = g.game->ads();
  const AdOp hide[] = {AdOp::HideTopLeft, AdOp::HideTopRight, AdOp::HideBottomLeft};
  const AdOp show[] = {AdOp::ShowTopLeft, AdOp::ShowTopRight, AdOp::ShowBottomLeftRect};
  int drawn = 0;
  for (auto [w, h] : {std::pair{320, 180}, std::pair{640, 360}, std::pair{960, 540}, std::pair{1280, 720}}) {
    g.resize(w, h);
    for (const Language& lang : kLanguages) {
      g.game->world().settings().setString("Language", lang.code);
      for (std::size_t k = 0; k < HouseAds::allTips().size(); ++k) {
        for (int s = 0; s < HouseAds::kSlots; ++s) ads.request(hide[s]), ads.request(show[s]);
        g.frames(1);
        for (int s = 0; s < HouseAds::kSlots; ++s) {
          auto slot = static_cast<HouseAds::Slot>(s);
          const Rect& panel = ads.placed(slot);
          const Rect& letters = ads.drawnTip(slot);
          if (panel.w == 0 || letters.w == 0) continue;
          ++drawn;
          EXPECT_TRUE(letters.x >= panel.x - 0.5f && letters.y >= panel.y - 0.5f &&
                      letters.x + letters.w <= panel.x + panel.w + 0.5f && letters.y + letters.h <= panel.y + panel.h + 0.5f)
              << lang.code << " at " << w << "x" << h << ", slot " << s << ": \"" << ads.tip(slot) << "\" drawn at "
              << describe(letters) << " out of its panel " << describe(panel);
        }
      }
    }
  }
  EXPECT_GT(drawn, 0) << "no tip was drawn";
}

// The full-screen card, owed (play enough since the last one), at a level's end: it never comes
// up over the result in its first seconds, nor over the report (opened with a click); it comes
// once the result has been in sight long enough and nothing else stands over it.
TEST(EveryPanelState, TheCardNeverCoversAResultInItsFirstSecondsNorTheReport) {
  test::RealGame g;
  bool opened = g.open();
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened) << g.errorsSince(0);
  const struct {
    const char* name;
    const char* script;
    const char* op;
    const char* panel;
  } ends[] = {{"completed", "Player1", "completeL1", "EndScreen/Completepanel"},
              {"failed", "gameplay1", "levelFailed", "EndScreen/Failpanel"}};
  for (const auto& end : ends)
    for (bool report : {false, true}) {
      SCOPED_TRACE(std::string(end.name) + (report ? ", the report opened" : ""));
      g.reopen(scenes::kGameplay, 10);
      g.run(1);
      g.game->ads().played(HouseAds::kCardGap);
      g.call(std::string(end.script) == "Player1" ? "PlayerCar" : "Controller", end.script, end.op);
      double up = 0;
      for (; up < 10 && !g.find(end.panel).shown(); up += 0.1) g.run(0.1);
      ASSERT_TRUE(g.find(end.panel).shown());
      if (!report) {  // kept beside the test's output, to look at: the result with its tips clear
        g.run(2.5);
        g.game->captureNextFrame();
        g.frames(1);
        std::string error;
        EXPECT_TRUE(g.game->writeCaptured(testing::TempDir() + "kovel-result-" + end.name + ".png", error)) << error;
      }
      double seen = report ? 0 : 2.5;
      if (report) {
        g.run(0.5);
        g.frames(1);
        ASSERT_FALSE(g.game->ads().interstitialOpen());
        g.click(end.panel + std::string("/Report"));
        ASSERT_TRUE(g.find("ReportScreen/ReportCard").shown());
        for (; seen < 8; seen += 0.1) {
          g.run(0.1);
          ASSERT_FALSE(g.game->ads().interstitialOpen()) << "the card over the report after " << seen << " s";
        }
        g.key(SDLK_ESCAPE);
        ASSERT_FALSE(g.find("ReportScreen/ReportCard").shown());
        g.frames(2);
        EXPECT_TRUE(g.game->ads().interstitialOpen()) << "owed, it comes once the report is closed over a result seen";
        continue;
      }
      for (; seen < HouseAds::kResultInSight - 0.2; seen += 0.1) {
        g.frames(6, 1.0 / 60);
        ASSERT_FALSE(g.game->ads().interstitialOpen()) << "the card over the result after " << seen << " s";
      }
      g.run(1);
      EXPECT_TRUE(g.game->ads().interstitialOpen()) << "it comes once the result has been seen";
      g.key(SDLK_ESCAPE);
      EXPECT_FALSE(g.game->ads().interstitialOpen());
    }
}

}  // namespace
}  // namespace kovel
