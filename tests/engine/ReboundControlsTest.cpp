// Every action rebound in the stored settings before the game starts, then played in the real
// window through SDL events: the new key, pad button or axis does what the action does, the
// default it replaced no longer does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "driving/LevelState.h"
#include "app/Game.h"
#include "game/GameSession.h"
#include "platform/Bindings.h"
#include "platform/World.h"
#include "store/SqliteSettings.h"

namespace kovel {
namespace {

namespace fs = std::filesystem;

// Picks the evidence holdShows looks for. Action needs a trace line naming the action, while the
// others read the session's pedals, which show that the input reached the car's controls; Brake
// needs both.
enum class Shows { Action, Throttle, Reverse, SteerLeft, SteerRight, Brake, Handbrake };

struct Rebinding {
  const char* action;
  const char* input;     // the new binding, stored before start
  const char* replaced;  // a default it replaces
  bool driving;          // used while the car is driven, else on the intro's panel
  Shows shows;
};

const Rebinding kRebindings[] = {
    {"ui.up", "key:I", "key:Up", false, Shows::Action},
    {"ui.down", "key:K", "key:Down", false, Shows::Action},
    {"ui.left", "key:J", "key:Left", false, Shows::Action},
    {"ui.right", "key:L", "key:Right", false, Shows::Action},
    {"ui.accept", "key:O", "key:Return", false, Shows::Action},
    {"ui.back", "key:U", "key:Escape", false, Shows::Action},
    {"drive.throttle", "key:I", "key:Up", true, Shows::Throttle},
    {"drive.reverse", "key:K", "key:Down", true, Shows::Reverse},
    {"drive.steer-left", "key:J", "key:Left", true, Shows::SteerLeft},
    {"drive.steer-right", "key:L", "key:Right", true, Shows::SteerRight},
    {"drive.steer", "axis:rightx", "axis:leftx", true, Shows::SteerRight},
    {"drive.brake", "key:B", "key:Space", true, Shows::Brake},
    {"drive.handbrake", "pad:leftstick", "pad:a", true, Shows::Handbrake},
    {"drive.indicate-left", "key:Z", "key:Q", true, Shows::Action},
    {"drive.indicate-right", "key:X", "key:E", true, Shows::Action},
    {"pause", "key:P", "key:Escape", true, Shows::Action},
    {"back-to-road", "key:G", "key:R", true, Shows::Action},
    {"screenshot", "key:F5", "key:F12", true, Shows::Action},
    {"fullscreen", "key:F6", "key:F11", true, Shows::Action},
};

class ReboundControls : public ::testing::TestWithParam<Rebinding> {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name holds a slash, which would split the folder's name into two path
    // levels.
    std::replace(name.begin(), name.end(), '/', '-');
    folder = fs::temp_directory_path() / ("kovel-rebound-" + std::to_string(getpid()) + "-" + name);
    fs::create_directories(folder);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);  // the screenshot lands here, not in the player's folder
  }
  void TearDown() override {
    // The game goes first: its trace callback writes to actions, which is declared after game and
    // would otherwise be destroyed before it, and its settings file lies in the folder removed
    // next.
    game.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // Holds or taps one named input as its device gives it.
  void input(const std::string& name, bool down) {
    // A name that does not parse fails the test but returns only from this helper, so the caller
    // carries on.
    auto in = parseInput(name);
    ASSERT_TRUE(in) << name;
    if (in->kind == InputName::Key) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = SDL_GetScancodeFromName(in->name.c_str());
      e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
      SDL_PushEvent(&e);
    } else if (in->kind == InputName::Button) {
      pad->button(SDL_GameControllerGetButtonFromString(in->name.c_str()), down);
    } else {
      // Pressing pushes the axis to its positive end only, which is why the drive.steer row
      // expects SteerRight.
      pad->axis(SDL_GameControllerGetAxisFromString(in->name.c_str()), down ? SDL_JOYSTICK_AXIS_MAX : 0);
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->frame(1.0 / 60);
  }
  bool seen(const std::string& action) const {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
  }
  // Whether holding the input for half a second shows the action.
  bool holdShows(const std::string& name, Shows shows, const std::string& action) {
    // Actions traced earlier, such as those from the opening panels, must not count for this hold.
    actions.clear();
    bool shown = false;
    input(name, true);
    for (int i = 0; i < 30; ++i) {
      frames(1);
      const DriveInput& p = game->session().pedals();
      switch (shows) {
        // Needs no latch, since actions only grows during the hold; the pedal cases keep a value
        // seen in any one of the 30 frames.
        case Shows::Action: shown = seen(action); break;
        case Shows::Throttle: shown = shown || p.throttle > 0.5f; break;
        case Shows::Reverse: shown = shown || p.throttle < -0.5f; break;
        case Shows::SteerLeft: shown = shown || p.steer < -0.1f; break;
        case Shows::SteerRight: shown = shown || p.steer > 0.1f; break;
        // The pedal alone is not enough: the action must also have been traced since the hold
        // began.
        case Shows::Brake: shown = shown || (p.brake > 0.5f && seen(action)); break;
        case Shows::Handbrake: shown = shown || p.handbrake; break;
      }
      if (shows == Shows::Action && shown) break;
    }
    input(name, false);
    frames(30);  // the wheel back to the centre, the car at rest again
    return shown;
  }

  fs::path folder;
  std::unique_ptr<Game> game;
  std::unique_ptr<test::TestPad> pad;
  std::vector<std::string> actions;
};

TEST_P(ReboundControls, TheStoredInputWorksAndTheOneItReplacedDoesNot) {
  const Rebinding& r = GetParam();
  const std::string db = (folder / "settings.db").string();
  {
    std::string problem;
    auto store = openSettingsStore(db, problem);
    ASSERT_TRUE(store) << problem;
    // Stored in a block of its own, so that this store is gone before the game opens the same
    // path.
    store->setString(Bindings::settingKey(r.action), r.input);
  }
  GameSetup setup = test::shippedGame(320, 180);
  setup.options.settingsPath = db;
  setup.options.firstScene = scenes::kGameplay;
  setup.options.level = 0;
  std::string error;
  game = Game::create(setup, error);
  if (!game) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver: " << error;
  pad = std::make_unique<test::TestPad>();
  if (!*pad) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
  game->world().setTrace([this](const std::string& l) {
    // The marker is 8 characters long with its two spaces, so a line ending in " action ui.up"
    // leaves "ui.up", which seen compares whole.
    if (auto at = l.find(" action "); at != std::string::npos) actions.push_back(l.substr(at + 8));
  });
  ASSERT_TRUE(game->openFirstScene());
  frames(2);
  ASSERT_NE(game->focusedWidget(), 0u) << "the intro's SKIP has the focus";
  if (r.driving) {
    // SKIP, then the card's START ENGINE, with Enter (or the pad's A where Enter is rebound).
    for (int i = 0; i < 2; ++i) {
      // Down and up are queued together, so one frame gets both as a tap; the 60 frames after it
      // give the next panel a second to open.
      input("key:Return", true);
      input("key:Return", false);
      frames(60);
    }
    ASSERT_FALSE(game->session().navigating()) << "the car is driven";
  }
  // The replaced input is held first because it should change nothing, leaving the new one to
  // start from the same state. The new one may pause the game or switch the window.
  EXPECT_FALSE(holdShows(r.replaced, r.shows, r.action)) << r.replaced << " still works " << r.action;
  EXPECT_TRUE(holdShows(r.input, r.shows, r.action)) << r.input << " does not work " << r.action;
}

INSTANTIATE_TEST_SUITE_P(EveryAction, ReboundControls, ::testing::ValuesIn(kRebindings),
                         [](const ::testing::TestParamInfo<Rebinding>& i) {
                           std::string n = i.param.action;
                           // Test names may hold only letters, digits and underscores:
                           // "drive.steer-left" becomes "drive_steer_left". The cast matters
                           // because isalnum is undefined for negative char values.
                           std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return n;
                         });

}  // namespace
}  // namespace kovel
