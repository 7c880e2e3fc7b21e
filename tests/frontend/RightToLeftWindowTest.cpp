// Arabic and Urdu screens in the real offscreen window: each is the left-to-right screen mirrored
// whole (labels beside their buttons, headers, the back arrow, the order of every row), the
// driving controls left where the hands are; and every text's ink stays inside its widget's box,
// Nastaliq's tall letters too. Each screen is kept as a screenshot.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driving/LevelState.h"
#include "engine/RealGame.h"
#include "platform/UiScreen.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr int kWidth = 640, kHeight = 360;

struct Screen {
  const char* name;
  const char* scene;
  int level;
  std::function<void(test::RealGame&)> route;  // from the scene as it opens
};

void dismissHelp(test::RealGame& g) {
  if (Object* help = g.game->world().find("Canvas/SettingP/Help"); help && help->shown()) g.click("Canvas/SettingP/Help/GotIt");
  g.frames(40);
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {"menu", scenes::kMainMenu, 0, [](test::RealGame& g) { g.frames(60); }},
      {"settings", scenes::kMainMenu, 0,
       [](test::RealGame& g) {
         g.frames(60);
         g.click("Canvas/Main/Buttons/Settings");
         dismissHelp(g);
       }},
      {"profile", scenes::kMainMenu, 0,
       [](test::RealGame& g) {
         g.frames(60);
         g.click("Canvas/Main/Buttons/Profile");
         g.frames(80);
       }},
      {"levels", scenes::kLevelSelection, 0, [](test::RealGame& g) { g.frames(60); }},
      {"lesson", scenes::kGameplay, 9, [](test::RealGame& g) { g.frames(20); }},
      {"completed", scenes::kGameplay, 10,
       [](test::RealGame& g) {
         g.run(1);
         g.call("PlayerCar", "Player1", "completeL1");
         g.run(6);
       }},
      {"failed", scenes::kGameplay, 10,
       [](test::RealGame& g) {
         g.run(1);
         g.call("Controller", "gameplay1", "levelFailed");
         g.run(4);
       }},
  };
  return all;
}

// Opens the screen with `language` stored, as a player who chose it finds it.
void reach(test::RealGame& g, const Screen& s, const std::string& language) {
  g.reopen(s.scene, s.level);
  g.game->world().settings().setString("Language", language);
  g.frames(2);
  s.route(g);
}

std::string describe(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h)) + ")";
}

struct RightToLeftWindow : ::testing::Test, ::testing::WithParamInterface<const char*> {
  test::RealGame g;
};

TEST_P(RightToLeftWindow, EveryScreenIsTheMirrorOfItsLeftToRightSelfAndKeepsItsTextsInTheirBoxes) {
  const std::string language = GetParam();
  bool opened = g.open(kWidth, kHeight);
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
  for (const Screen& s : screens()) {
    // The screen in English: where each widget is.
    reach(g, s, "en");
    UiScreen english;
    english.layout(g.game->world(), kWidth, kHeight);
    std::map<std::string, Rect> leftToRight;  // by path: the scene is opened again
    for (const UiScreen::Box& b : english.boxes())
      if (!b.controls) leftToRight[g.game->world().objectById(b.id)->path()] = b.rect;

    reach(g, s, language);
    g.game->captureNextFrame();
    g.frames(1);
    std::string error, file = testing::TempDir() + "kovel-rtl-" + language + "-" + s.name + ".png";
    EXPECT_TRUE(g.game->writeCaptured(file, error)) << error;

    const UiScreen& screen = g.game->screen();
    const float width = screen.canvas().width;
    std::vector<std::string> unmirrored;
    std::size_t compared = 0;
    for (const UiScreen::Box& b : screen.boxes()) {
      auto was = leftToRight.find(g.game->world().objectById(b.id)->path());
      if (b.controls || was == leftToRight.end()) continue;
      const Rect& l = was->second;
      ++compared;
      if (std::abs(b.rect.x - (width - l.x - l.w)) > 0.5f || b.rect.y != l.y || b.rect.w != l.w)
        unmirrored.push_back(g.game->world().objectById(b.id)->path() + " at " + describe(b.rect) + ", left to right " +
                             describe(l));
    }
    EXPECT_GT(compared, 10u) << s.name;
    std::string list;
    for (std::size_t i = 0; i < unmirrored.size() && i < 12; ++i) list += "\n  " + unmirrored[i];
    EXPECT_TRUE(unmirrored.empty()) << s.name << ": " << unmirrored.size() << " widgets not mirrored:" << list;

    // Ink inside its box: a pixel of antialiasing aside.
    std::vector<std::string> outside;
    int texts = 0;
    for (const UiSystem::DrawnText& t : g.game->drawnTexts()) {
      if (t.ink.w <= 0) continue;
      ++texts;
      const Rect& b = t.box;
      if (t.ink.x < b.x - 1 || t.ink.x + t.ink.w > b.x + b.w + 1 || t.ink.y < b.y - 1 || t.ink.y + t.ink.h > b.y + b.h + 1)
        outside.push_back(g.game->world().objectById(t.id)->path() + ": ink " + describe(t.ink) + " in box " + describe(b));
    }
    EXPECT_GT(texts, 0) << s.name;
    list.clear();
    for (std::size_t i = 0; i < outside.size() && i < 12; ++i) list += "\n  " + outside[i];
    EXPECT_TRUE(outside.empty()) << s.name << ": " << outside.size() << " texts leave their boxes:" << list;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RightToLeftWindow, ::testing::Values("ar", "ur"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kovel
