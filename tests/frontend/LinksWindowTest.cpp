// The main menu's link buttons in the real window, clicked as a player clicks them, with a
// stand-in for the desktop's opener (xdg-open) first on PATH: the opener gets the page as its one
// argument; an opener that finds no browser has the game say so once, on a small card.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "driving/LevelState.h"
#include "engine/Game.h"
#include "engine/GameFixture.h"
#include "frontend/GameLinks.h"
#include "platform/UiScreen.h"
#include "platform/World.h"

namespace kovel {
namespace {

namespace fs = std::filesystem;

// A folder holding only an "xdg-open" that notes how many arguments it had and the first, then
// exits with `status` (3: no browser found); made the whole PATH while it lives.
struct StandInOpener {
  fs::path dir = fs::temp_directory_path() / ("kovel-opener-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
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

  void SetUp() override { NoBrowserNote::shown = false; }
  void TearDown() override {
    game.reset();
    NoBrowserNote::shown = false;
  }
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
  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
  }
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

TEST_F(LinksWindow, WithNoBrowserTheGameSaysSoOnceOnASmallCardNotInARedLine) {
  StandInOpener opener(3);
  if (!create()) GTEST_SKIP() << "no OpenGL ES 3 context";
  click("Canvas/Main/Links/Privacy");
  EXPECT_EQ(opener.calls().size(), 1u);
  ASSERT_TRUE(shown("Canvas/LinkCard")) << "the card says no browser could be started";
  EXPECT_EQ(count("error"), 0) << "no error line over the menu";
  click("Canvas/LinkCard/Ok");
  EXPECT_FALSE(shown("Canvas/LinkCard"));

  click("Canvas/Main/Links/RateUs");
  EXPECT_EQ(opener.calls().size(), 2u) << "the next link is tried too";
  EXPECT_FALSE(shown("Canvas/LinkCard")) << "said once";
  EXPECT_EQ(count("log no browser could be started"), 2);
  EXPECT_EQ(count("error"), 0);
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
