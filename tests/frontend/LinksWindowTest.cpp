// The main menu's link buttons in the real window, clicked as a player clicks them, with a
// stand-in for the desktop's opener (xdg-open) first on PATH: the opener gets each button's own
// page as its one argument and a line says which page opened, each click; an opener that finds
// no browser has the game say so on a small card, each click too.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "driving/LevelState.h"
#include "app/Game.h"
#include "engine/GameFixture.h"
#include "frontend/GameLinks.h"
#include "platform/UiScreen.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

namespace fs = std::filesystem;

// A folder holding only an "xdg-open" that notes how many arguments it had and the first, then
// exits with `status` (3: no browser found); made the whole PATH while it lives.
struct StandInOpener {
  // Its own per process: ctest runs the tests side by side.
  fs::path dir = fs::temp_directory_path() / ("kovel-opener-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  explicit StandInOpener(int status) {
    fs::create_directories(dir);
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << (dir / "calls").string()
                                   << "'\nexit " << status << "\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    setenv("PATH", dir.c_str(), 1);
  }
  ~StandInOpener() {
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  std::vector<std::string> calls() const {
    std::ifstream in(dir / "calls");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

struct LinksWindow : ::testing::Test {
  static constexpr int kW = 640, kH = 360;
  std::unique_ptr<Game> game;
  std::vector<std::string> trace;

  void TearDown() override { game.reset(); }
  bool create() {
    GameSetup s = test::shippedGame(kW, kH);
    s.options.firstScene = scenes::kMainMenu;
    s.openLinks = true;
    std::string error;
    game = Game::create(s, error);
    if (!game) return false;
    game->world().setTrace([this](const std::string& line) { trace.push_back(test::traceEvent(line)); });
    EXPECT_TRUE(game->openFirstScene());
    frames(2);
    return true;
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(game->frame(dt));
  }
  std::string text(const std::string& path) { return game->world().find(path)->get<Text>()->text(); }
  bool shown(const std::string& path) { return game->world().find(path)->shown(); }
  void click(const std::string& path) {
    UiScreen screen;
    screen.layout(game->world(), kW, kH);
    Vec2 c = screen.centreOf(game->world().find(path)->id());
    float s = screen.canvas().scale;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = int(c.x * s);
      e.button.y = kH - int(c.y * s);
      SDL_PushEvent(&e);
      frames(1);
    }
  }
  int count(const std::string& prefix) {
    int n = 0;
    for (const auto& l : trace) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(LinksWindow, PrivacyHandsTheShippedPageToTheOpenerAsItsOneArgument) {
  StandInOpener opener(0);
  if (!create()) GTEST_SKIP() << "no OpenGL ES 3 context";
  click("Canvas/Main/Links/Privacy");
  const std::string page = fs::canonical(std::string(KOVEL_ASSETS_DIR) + "/pages/privacy.html").string();
  EXPECT_EQ(opener.calls(), std::vector<std::string>{"1|file://" + page});
  EXPECT_FALSE(shown("Canvas/LinkCard"));
  EXPECT_EQ(count("error"), 0);
}

TEST_F(LinksWindow, EachButtonOpensItsOwnPageAndSaysSoOnEveryClick) {
  StandInOpener opener(0);
  if (!create()) GTEST_SKIP() << "no OpenGL ES 3 context";
  const struct {
    const char* button;
    const char* page;
    const char* said;
  } links[] = {{"Privacy", "privacy.html", "Opened in your browser: Privacy"},
               {"RateUs", "about.html", "Opened in your browser: Rate us"},
               {"MoreGames", "more-games.html", "Opened in your browser: More games"},
               {"TruckGame", "truck.html", "Opened in your browser: Truck game"}};
  std::vector<std::string> expected;
  for (const auto& link : links) {
    SCOPED_TRACE(link.button);
    const std::string page = fs::canonical(std::string(KOVEL_ASSETS_DIR) + "/pages/" + link.page).string();
    for (int time = 0; time < 2; ++time) {
      click(std::string("Canvas/Main/Links/") + link.button);
      expected.push_back("1|file://" + page);
      ASSERT_TRUE(shown("Canvas/Main/LinkNote")) << "click " << time + 1 << " is answered";
      EXPECT_EQ(text("Canvas/Main/LinkNote"), link.said);
      if (time == 0) {
        game->captureNextFrame();
        frames(1);
        std::string error;
        EXPECT_TRUE(game->writeCaptured(testing::TempDir() + "kovel-link-" + link.button + ".png", error)) << error;
      }
      frames(50, 0.1);  // the line goes after a few seconds
      EXPECT_FALSE(shown("Canvas/Main/LinkNote"));
    }
  }
  EXPECT_EQ(opener.calls(), expected);
  EXPECT_EQ(count("error"), 0);
}

TEST_F(LinksWindow, WithNoBrowserTheGameSaysSoOnASmallCardEachClickNotInARedLine) {
  StandInOpener opener(3);
  if (!create()) GTEST_SKIP() << "no OpenGL ES 3 context";
  for (const char* button : {"Canvas/Main/Links/Privacy", "Canvas/Main/Links/RateUs", "Canvas/Main/Links/RateUs"}) {
    SCOPED_TRACE(button);
    click(button);
    ASSERT_TRUE(shown("Canvas/LinkCard")) << "the card says no browser could be started";
    EXPECT_FALSE(shown("Canvas/Main/LinkNote")) << "nothing says it opened";
    click("Canvas/LinkCard/Ok");
    EXPECT_FALSE(shown("Canvas/LinkCard"));
  }
  EXPECT_EQ(opener.calls().size(), 3u);
  EXPECT_EQ(count("log no browser could be started"), 3);
  EXPECT_EQ(count("error"), 0) << "no error line over the menu";
}

// Installed under a folder with a space in its name, the page still reaches the opener, as one
// percent-encoded argument; a link the game refuses (its pages folder gone) shows the card.
TEST_F(LinksWindow, APageUnderAFolderWithASpaceOpensAndARefusedLinkShowsTheCard) {
  StandInOpener opener(0);
  if (!create()) GTEST_SKIP() << "no OpenGL ES 3 context";
  const fs::path spaced = opener.dir / "Kovel Driving School" / "pages";
  fs::create_directories(spaced);
  fs::copy_file(std::string(KOVEL_ASSETS_DIR) + "/pages/privacy.html", spaced / "privacy.html");
  game->world().setPagesFolder(spaced.string());
  click("Canvas/Main/Links/Privacy");
  const std::string folder = fs::canonical(opener.dir).string();
  EXPECT_EQ(opener.calls(), std::vector<std::string>{"1|file://" + folder + "/Kovel%20Driving%20School/pages/privacy.html"});
  EXPECT_FALSE(shown("Canvas/LinkCard"));
  EXPECT_EQ(count("error"), 0);

  game->world().setPagesFolder((opener.dir / "gone").string());
  click("Canvas/Main/Links/Privacy");
  EXPECT_EQ(opener.calls().size(), 1u) << "a refused link is not handed on";
  EXPECT_TRUE(shown("Canvas/LinkCard")) << "the player is told it cannot open";
}

}  // namespace
}  // namespace kovel
