// The third series in level selection, in the real offscreen window through SDL events: its row
// of tiles fits the screen beside the others, on a desktop and on phones, in a language written
// right to left too; the second series' last lesson opens its first tile, a locked tile names the
// lesson that opens it, and an open tile starts its lesson in its own scene by the mouse, the
// keys, the pad and a touch. The lesson finished by the careful driver opens the next tile, and
// Next goes on through the series in its scenes and back to level selection after the last.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "driving/LevelState.h"
#include "engine/RealGame.h"
#include "engine/Screenshot.h"
#include "platform/Settings.h"
#include "platform/UiScreen.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

using test::RealGame;

std::string tile(int level) { return "Canvas/levelpanel/Level" + std::to_string(level + 1); }
const int kFirst = kThirdSeries[0].level;
const int kSecond = kThirdSeries[1].level;

// Level selection as a player comes to it, with the levels finished that `finished` names stored.
void toLevelSelection(RealGame& g, const std::vector<int>& finished) {
  g.reopen(scenes::kLevelSelection, 0);
  for (int level : finished) g.game->world().settings().setInt("levels" + std::to_string(level), 1);
  g.game->world().loadScene(scenes::kLevelSelection);
  g.frames(2);
}

Rect drawn(RealGame& g, const std::string& path) {
  const UiScreen::Box* b = g.game->screen().boxOf(g.find(path).id());
  return b ? b->rect : Rect{};
}
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Until the lesson's scene has opened (the loading screen's few seconds), or `seconds` pass.
bool waitForScene(RealGame& g, std::size_t from, const std::string& scene, double seconds = 8) {
  for (int i = 0; i < seconds * 10 && !g.traced(from, " load " + scene); ++i) g.frames(1, 0.1);
  g.frames(2);
  return g.traced(from, " load " + scene);
}

// The focus moved by `step` (an arrow key or the d-pad) towards `path`, as a person steers it
// there looking at the screen; true once it is there.
template <class Step>
bool focusOn(RealGame& g, const std::string& path, Step step) {
  const ObjectId want = g.find(path).id();
  const Rect to = drawn(g, path);
  for (int i = 0; i < 30; ++i) {
    const ObjectId at = g.game->focusedWidget();
    if (at == want) return true;
    Object* o = at ? g.game->world().objectById(at) : nullptr;
    const UiScreen::Box* b = o ? g.game->screen().boxOf(at) : nullptr;
    if (!b) {
      step(SDLK_DOWN);  // the first move shows the focus
      continue;
    }
    const float dx = (to.x + to.w / 2) - (b->rect.x + b->rect.w / 2), dy = (to.y + to.h / 2) - (b->rect.y + b->rect.h / 2);
    if (std::abs(dy) > to.h / 2) step(dy < 0 ? SDLK_DOWN : SDLK_UP);
    else step(dx < 0 ? SDLK_LEFT : SDLK_RIGHT);
  }
  return g.game->focusedWidget() == want;
}

TEST(ThirdSeriesWindow, ItsRowFitsTheScreenOnADesktopAndOnPhones) {
  struct Size {
    int w, h;
    const char* language;
  };
  // A desktop, a tall phone held sideways (20:9), a tablet's 4:3, and the Arabic game on the phone.
  for (const Size s : {Size{1280, 720, "en"}, Size{800, 360, "en"}, Size{1024, 768, "en"}, Size{800, 360, "ar"}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + s.language);
    RealGame g;
    if (!g.open(s.w, s.h)) GTEST_SKIP() << g.skipReason;
    toLevelSelection(g, {});
    g.game->world().settings().setString("Language", s.language);
    g.game->world().loadScene(scenes::kLevelSelection);
    g.frames(3);
    const CanvasScale& c = g.game->screen().canvas();
    std::vector<std::string> others = {"Canvas/Title", "Canvas/FreeDrive", "Canvas/Back", "Canvas/RoadRules",
                                       "Canvas/levelpanel/Story", "Canvas/levelpanel/Series", "Canvas/levelpanel/Third"};
    for (int level = 0; level < 20; ++level) others.push_back(tile(level));
    const Rect panel = drawn(g, "Canvas/levelpanel");
    for (const ThirdSeriesLesson& row : kThirdSeries) {
      const Rect r = drawn(g, tile(row.level));
      SCOPED_TRACE(tile(row.level));
      EXPECT_GT(r.w, 40) << "big enough to touch";
      EXPECT_TRUE(r.x >= panel.x && r.y >= panel.y && r.x + r.w <= panel.x + panel.w && r.y + r.h <= panel.y + panel.h)
          << "inside the panel";
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= c.width && r.y + r.h <= c.height) << "on the screen";
      for (const std::string& o : others) EXPECT_FALSE(overlap(r, drawn(g, o))) << "clear of " << o;
      EXPECT_EQ(g.find(tile(row.level)).get<Button>()->label, std::to_string(row.level + 1));
    }
    const Rect heading = drawn(g, "Canvas/levelpanel/Third");
    EXPECT_FALSE(overlap(heading, drawn(g, "Canvas/levelpanel/Series")));
    EXPECT_FALSE(overlap(heading, drawn(g, tile(10))));
    if (const char* folder = std::getenv("KOVEL_TEST_SHOTS")) {
      g.game->captureNextFrame();
      g.frames(1);
      std::string error;
      writePng(std::string(folder) + "/third-series-" + std::to_string(s.w) + "x" + std::to_string(s.h) + "-" +
                   s.language + ".png",
               g.game->captured(), g.game->width(), g.game->height(), error);
    }
  }
}

TEST(ThirdSeriesWindow, ItsFirstTileOpensByEveryInputAndLockedOnesNameTheLessonThatOpensThem) {
  RealGame g;
  if (!g.open(640, 360)) GTEST_SKIP() << g.skipReason;
  toLevelSelection(g, {});
  EXPECT_FALSE(g.find(tile(kFirst)).get<Button>()->pressable()) << "locked until the second series is done";
  g.click(tile(kFirst));
  EXPECT_EQ(g.find("Canvas/LockedHint").get<Text>()->text(), "Finish lesson 20 to open this one");

  toLevelSelection(g, {19});  // the second series' last finished
  EXPECT_TRUE(g.find(tile(kFirst)).get<Button>()->pressable());
  EXPECT_FALSE(g.find(tile(kFirst)).child(0).shown()) << "no lock mark";
  EXPECT_FALSE(g.find(tile(kSecond)).get<Button>()->pressable());
  g.click(tile(kSecond));
  EXPECT_EQ(g.find("Canvas/LockedHint").get<Text>()->text(),
            "Finish lesson " + std::to_string(kFirst + 1) + " to open this one");

  test::TestPad pad;
  enum class Way { Mouse, Keys, Pad, Touch };
  for (Way way : {Way::Mouse, Way::Keys, Way::Pad, Way::Touch}) {
    SCOPED_TRACE(static_cast<int>(way));
    toLevelSelection(g, {19});
    LevelNO = -1;
    const std::size_t from = g.trace.size();
    switch (way) {
      case Way::Mouse: g.click(tile(kFirst)); break;
      case Way::Keys:
        ASSERT_TRUE(focusOn(g, tile(kFirst), [&](SDL_Keycode k) { g.key(k); }));
        g.key(SDLK_RETURN);
        break;
      case Way::Pad: {
        ASSERT_TRUE(pad) << SDL_GetError();
        auto dpad = [&](SDL_Keycode k) {
          const auto b = k == SDLK_DOWN ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : k == SDLK_UP ? SDL_CONTROLLER_BUTTON_DPAD_UP
                         : k == SDLK_LEFT ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
          pad.button(b, true);
          g.frames(2);
          pad.button(b, false);
          g.frames(2);
        };
        ASSERT_TRUE(focusOn(g, tile(kFirst), dpad));
        pad.button(SDL_CONTROLLER_BUTTON_A, true);
        g.frames(2);
        pad.button(SDL_CONTROLLER_BUTTON_A, false);
        g.frames(2);
        break;
      }
      case Way::Touch: {
        const SDL_Point p = g.window(g.game->screen().centreOf(g.find(tile(kFirst)).id()));
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
          SDL_Event e{};
          e.type = type;
          e.tfinger.fingerId = 1;
          e.tfinger.x = static_cast<float>(p.x) / static_cast<float>(g.game->width());
          e.tfinger.y = static_cast<float>(p.y) / static_cast<float>(g.game->height());
          SDL_PushEvent(&e);
          g.frames(1);
        }
        break;
      }
    }
    EXPECT_TRUE(g.traced(from, " press " + tile(kFirst))) << "the tile was not pressed";
    ASSERT_TRUE(waitForScene(g, from, scenes::kSignalling)) << "the lesson's own scene did not open";
    EXPECT_EQ(LevelNO, kFirst);
    EXPECT_TRUE(g.find("HUD/LevelImage" + std::to_string(kFirst + 1)).shown()) << "its badge";
    EXPECT_EQ(g.errorsSince(from), "");
  }
}

// The careful driver as a player would have it drive: from START ENGINE to the completion panel;
// `spoken` gathers the voice captions shown on the way.
bool finishByTheAutopilot(RealGame& g, std::vector<std::string>& spoken) {
  const std::string engine = g.engineButton(30, 0.1);
  if (engine.empty()) return false;
  g.click(engine);
  g.game->setAutopilot(true);
  std::string lastSaid;
  for (int i = 0; i < 150 * 30 && !g.find("EndScreen/Completepanel").shown(); ++i) {
    // The moment to look at, nearing the first turn: KOVEL_TEST_SHOTS names a folder for it.
    const char* folder = std::getenv("KOVEL_TEST_SHOTS");
    if (folder && i == 8 * 30) g.game->captureNextFrame();
    g.frames(1, 1.0 / 30);
    Object* line = g.game->world().find("Captions/Voice/Text");
    const bool showing = line && line->shown() && g.find("Captions/Voice").shown();
    const std::string said = showing ? line->get<Text>()->text() : "";
    if (showing && said != lastSaid) spoken.push_back(said);  // a line put up, or new words on it
    lastSaid = said;
    if (folder && i == 8 * 30) {
      std::string error;
      writePng(std::string(folder) + "/lesson" + std::to_string(LevelNO + 1) + "-after-8s.png", g.game->captured(),
               g.game->width(), g.game->height(), error);
    }
  }
  g.game->setAutopilot(false);
  return g.find("EndScreen/Completepanel").shown();
}

TEST(ThirdSeriesWindow, FinishingALessonOpensTheNextTileAndNextGoesThroughTheSeries) {
  RealGame g;
  if (!g.open(640, 360)) GTEST_SKIP() << g.skipReason;
  toLevelSelection(g, {19});
  std::size_t from = g.trace.size();
  g.click(tile(kFirst));
  ASSERT_TRUE(waitForScene(g, from, scenes::kSignalling));
  for (const ThirdSeriesLesson& row : kThirdSeries) {
    SCOPED_TRACE(row.level);
    ASSERT_EQ(LevelNO, row.level);
    std::vector<std::string> spoken;
    ASSERT_TRUE(finishByTheAutopilot(g, spoken)) << "no completion panel";
    if (row.level == kFirst)
      EXPECT_EQ(std::count(spoken.begin(), spoken.end(), "Signal before you turn."), 2) << "the voice before each junction";
    EXPECT_EQ(g.game->world().settings().getInt("levels" + std::to_string(row.level)), 1);
    from = g.trace.size();
    g.click("EndScreen/Completepanel/Next");
    const int next = nextInThirdSeries(row.level);
    ASSERT_TRUE(waitForScene(g, from, next >= 0 ? sceneOfLevel(next) : scenes::kLevelSelection));
    if (next >= 0) EXPECT_EQ(LevelNO, next) << "on to the next lesson of the series";
  }
  // Back in level selection after the last, every tile of the series is open.
  for (const ThirdSeriesLesson& row : kThirdSeries)
    EXPECT_TRUE(g.find(tile(row.level)).get<Button>()->pressable()) << tile(row.level);
}

}  // namespace
}  // namespace kovel
