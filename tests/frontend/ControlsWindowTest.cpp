// The Controls panel and the gamepad mapper played as a player plays them, in the real window
// through SDL events: every action rebound by a click and a key, a pad button or a stick, the
// bindings back after a restart on the same settings file; a clash refused with its line, Escape
// giving up, the keyboard and the pad alone choosing a cell, Reset to defaults; and a joystick SDL
// does not know mapped button by button, after which it is a gamepad the menus answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/RealGame.h"
#include "frontend/ControlsPanel.h"
#include "platform/Bindings.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr int kWidth = 640, kHeight = 360;
const std::string kPanel = "Canvas/SettingP/ControlsP";

namespace fs = std::filesystem;

// A folder of the test's own: the settings file and, beside it, the mapping file.
fs::path testFolder() {
  return fs::path(::testing::TempDir()) / ("kovel-controls-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

struct ControlsWindow : ::testing::Test {
  test::RealGame g;
  fs::path folder = testFolder();
  std::string settingsFile = (folder / "settings.db").string();

  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override {
    g.game.reset();
    fs::remove_all(folder);
  }
  World& world() { return g.game->world(); }
  const Bindings& bindings() { return world().bindings(); }
  std::string label(int row, int cell) {
    return g.find(kPanel + "/Cell" + std::to_string(row) + std::to_string(cell)).get<Button>()->label;
  }
  std::string note() { return g.find(kPanel + "/Note").get<Text>()->text(); }
  void openControls() {
    g.click("Canvas/Main/Buttons/Settings");
    if (g.find("Canvas/SettingP/Help").shown()) g.click("Canvas/SettingP/Help/GotIt");
    g.click("Canvas/SettingP/ControlsButton");
    ASSERT_TRUE(g.find(kPanel).shown());
  }
  // The page that has the action's row, by the Next button.
  int showRowOf(std::size_t action) {
    const int page = static_cast<int>(action) / ControlsPanel::kRows;
    const std::string want = std::to_string(page + 1) + "/";
    for (int i = 0; i < 4 && g.find(kPanel + "/Page").get<Text>()->text().rfind(want, 0) != 0; ++i)
      g.click(kPanel + "/Next");
    return static_cast<int>(action) % ControlsPanel::kRows;
  }
  // A key pressed and let go, as the keyboard sends it (scancode and all).
  void tap(SDL_Keycode k) {
    test::RealGame::hold(k, true);
    test::RealGame::hold(k, false);
    g.frames(2);
  }
};

#define OPEN_OR_SKIP(...)                       \
  do {                                          \
    bool opened_ = g.open(__VA_ARGS__);         \
    if (!g.game) GTEST_SKIP() << g.skipReason;  \
    ASSERT_TRUE(opened_);                       \
  } while (0)

// What each action's first input becomes: a key the game leaves free, a pad button, or (for the
// stick's action) another stick.
struct Rebind {
  const char* action;
  SDL_Keycode key;                   // 0: a pad button or axis instead
  SDL_GameControllerButton button;   // with key 0
  const char* expected;              // the binding table's name of it
  const char* shown;                 // the cell's label
};
const Rebind kRebinds[] = {
    {"ui.up", SDLK_i, {}, "key:I", "I"},
    {"ui.down", SDLK_k, {}, "key:K", "K"},
    {"ui.left", SDLK_j, {}, "key:J", "J"},
    {"ui.right", SDLK_l, {}, "key:L", "L"},
    {"ui.accept", SDLK_m, {}, "key:M", "M"},
    {"ui.back", SDLK_n, {}, "key:N", "N"},
    {"drive.throttle", SDLK_t, {}, "key:T", "T"},
    {"drive.reverse", SDLK_g, {}, "key:G", "G"},
    {"drive.steer-left", SDLK_f, {}, "key:F", "F"},
    {"drive.steer-right", SDLK_h, {}, "key:H", "H"},
    {"drive.steer", 0, SDL_CONTROLLER_BUTTON_INVALID, "axis:rightx", "Pad R-stick \u2194"},
    {"drive.brake", 0, SDL_CONTROLLER_BUTTON_LEFTSTICK, "pad:leftstick", "Pad LS"},
    {"drive.handbrake", SDLK_v, {}, "key:V", "V"},
    {"drive.indicate-left", SDLK_z, {}, "key:Z", "Z"},
    {"drive.indicate-right", 0, SDL_CONTROLLER_BUTTON_GUIDE, "pad:guide", "Pad Guide"},
    {"pause", SDLK_p, {}, "key:P", "P"},
    {"back-to-road", 0, SDL_CONTROLLER_BUTTON_RIGHTSTICK, "pad:rightstick", "Pad RS"},
    {"screenshot", SDLK_o, {}, "key:O", "O"},
    {"fullscreen", SDLK_u, {}, "key:U", "U"},
};

TEST_F(ControlsWindow, EveryActionIsReboundByClickAndPressAndKeptAfterARestart) {
  OPEN_OR_SKIP(kWidth, kHeight, settingsFile);
  test::TestPad pad;
  ASSERT_TRUE(pad) << SDL_GetError();
  g.frames(2);
  ASSERT_EQ(std::size(kRebinds), actionTable().size()) << "a row for every action of the table";
  openControls();
  for (const Rebind& r : kRebinds) {
    SCOPED_TRACE(r.action);
    std::size_t index = static_cast<std::size_t>(findAction(r.action) - actionTable().data());
    int row = showRowOf(index);
    EXPECT_EQ(g.find(kPanel + "/Name" + std::to_string(row)).get<Text>()->text(), ControlsPanel::actionLabel(r.action));
    g.click(kPanel + "/Cell" + std::to_string(row) + "0");
    EXPECT_EQ(note(), "Press a key or button...");
    if (r.key) {
      tap(r.key);
    } else if (r.button != SDL_CONTROLLER_BUTTON_INVALID) {
      pad.button(r.button, true);
      g.frames(2);
      pad.button(r.button, false);
      g.frames(2);
    } else {
      pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, SDL_JOYSTICK_AXIS_MAX);
      g.frames(2);
      pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
      g.frames(2);
    }
    ASSERT_FALSE(bindings().inputsOf(r.action).empty());
    EXPECT_EQ(formatInput(bindings().inputsOf(r.action)[0]), r.expected);
    EXPECT_EQ(label(row, 0), r.shown);
    EXPECT_EQ(note(), "") << "taken, no line";
    EXPECT_FALSE(world().input().capturing);
  }
  g.click(kPanel + "/Done");
  EXPECT_FALSE(g.find(kPanel).shown());

  // A new game on the same settings file reads them at start and lists them.
  g.game.reset();
  OPEN_OR_SKIP(kWidth, kHeight, settingsFile);
  openControls();
  for (const Rebind& r : kRebinds) {
    SCOPED_TRACE(r.action);
    ASSERT_FALSE(bindings().inputsOf(r.action).empty());
    EXPECT_EQ(formatInput(bindings().inputsOf(r.action)[0]), r.expected);
    int row = showRowOf(static_cast<std::size_t>(findAction(r.action) - actionTable().data()));
    EXPECT_EQ(label(row, 0), r.shown);
  }
  // And the game goes by them: K, not Down, moves the focus down the panel's cells.
  g.click(kPanel + "/Next");
  const ObjectId first = g.game->focusedWidget();
  ASSERT_EQ(first, g.find(kPanel + "/Cell00").id());
  tap(SDLK_DOWN);
  EXPECT_EQ(g.game->focusedWidget(), first) << "Down is no longer Menus: down's";
  tap(SDLK_k);
  EXPECT_EQ(g.game->focusedWidget(), g.find(kPanel + "/Cell10").id());
}

TEST_F(ControlsWindow, AClashIsRefusedWithItsLineEscapeGivesUpAndResetBringsBackTheDefaults) {
  OPEN_OR_SKIP(kWidth, kHeight);
  openControls();
  // Menus: choose (row 4): Up is Menus: up's, so it is refused, named; the cell keeps Return.
  g.click(kPanel + "/Cell40");
  tap(SDLK_UP);
  EXPECT_EQ(note(), "Already used by Menus: up");
  EXPECT_EQ(label(4, 0), "Return");
  EXPECT_EQ(formatInput(bindings().inputsOf("ui.accept")[0]), "key:Return");
  EXPECT_FALSE(world().input().capturing);
  // Escape gives up waiting: nothing changes, and the panel stays open. A key whose name the
  // stored list could not read back is passed over first.
  g.click(kPanel + "/Cell40");
  tap(SDLK_KP_COLON);
  EXPECT_TRUE(world().input().capturing) << "\"Keypad :\" would be stored unreadable";
  tap(SDLK_ESCAPE);
  EXPECT_EQ(note(), "");
  EXPECT_TRUE(g.find(kPanel).shown());
  EXPECT_EQ(label(4, 0), "Return");
  EXPECT_EQ(label(0, 0), "\u2191") << "the Up key, as an arrow";
  // The "+" cell adds: Menus: up gets W as well as Up (W steers too, but only while driving).
  EXPECT_EQ(label(0, 2), "+");
  g.click(kPanel + "/Cell02");
  tap(SDLK_w);
  EXPECT_EQ(label(0, 2), "W");
  EXPECT_EQ(label(0, 3), "+");
  EXPECT_TRUE(bindings().triggers(*parseInput("key:W"), "ui.up"));

  g.click(kPanel + "/Reset");
  EXPECT_FALSE(bindings().triggers(*parseInput("key:W"), "ui.up"));
  EXPECT_EQ(label(0, 2), "+");
  EXPECT_FALSE(world().settings().has(Bindings::settingKey("ui.up"))) << "the stored change forgotten";
  // A wait with no press ends by itself, so that a pad alone is never stuck in it.
  g.click(kPanel + "/Cell00");
  EXPECT_TRUE(world().input().capturing);
  g.run(7);
  EXPECT_FALSE(world().input().capturing);
  EXPECT_EQ(label(0, 0), "\u2191");
}

// The keyboard alone and the pad alone: the focus moved to a cell, Enter or A chooses it, and the
// next press is the answer, not the one that chose it.
TEST_F(ControlsWindow, TheKeyboardAloneAndThePadAloneRebind) {
  OPEN_OR_SKIP(kWidth, kHeight);
  test::TestPad pad;
  ASSERT_TRUE(pad) << SDL_GetError();
  g.frames(2);
  openControls();
  const ObjectId firstCell = g.find(kPanel + "/Cell00").id();
  EXPECT_EQ(g.game->focusedWidget(), firstCell) << "the panel opens with the focus on its first cell";
  tap(SDLK_RETURN);
  EXPECT_TRUE(world().input().capturing);
  tap(SDLK_y);
  EXPECT_EQ(label(0, 0), "Y");
  EXPECT_TRUE(bindings().triggers(*parseInput("key:Y"), "ui.up"));

  // Down the column to Menus: down's first cell with the d-pad, A to choose, the pad's Y to bind.
  auto press = [&](SDL_GameControllerButton b) {
    pad.button(b, true);
    g.frames(2);
    pad.button(b, false);
    g.frames(2);
  };
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(g.game->focusedWidget(), g.find(kPanel + "/Cell10").id());
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(world().input().capturing);
  press(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(label(1, 0), "Pad Y");
  EXPECT_TRUE(bindings().triggers(*parseInput("pad:y"), "ui.down"));
  EXPECT_FALSE(bindings().triggers(*parseInput("key:Down"), "ui.down"));
}

// A joystick SDL has no mapping for, with a hat and axes that rest in the middle.
SDL_VirtualJoystickDesc oddStick(Uint16 product) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 4;
  desc.nbuttons = 12;
  desc.nhats = 1;
  desc.vendor_id = 0x1d79;
  desc.product_id = product;
  desc.name = "Odd stick";
  return desc;
}

TEST_F(ControlsWindow, AnUnknownPadIsMappedButtonByButtonAndThenWorksAsAGamepad) {
  OPEN_OR_SKIP(kWidth, kHeight, settingsFile);
  test::VirtualStick odd(oddStick(0x0301));
  ASSERT_TRUE(odd) << SDL_GetError();
  SDL_Joystick* j = odd.stick();
  g.frames(3);
  const std::string mapper = "Canvas/PadMapP";
  ASSERT_TRUE(g.find(mapper).shown()) << "connecting it opens the mapper";
  EXPECT_EQ(g.find(mapper + "/Name").get<Text>()->text(), "Odd stick");
  auto prompt = [&] { return g.find(mapper + "/Prompt").get<Text>()->text(); };
  auto button = [&](int b) {
    SDL_JoystickSetVirtualButton(j, b, 1);
    g.frames(2);
    SDL_JoystickSetVirtualButton(j, b, 0);
    g.frames(2);
  };
  auto hat = [&](Uint8 v) {
    SDL_JoystickSetVirtualHat(j, 0, v);
    g.frames(2);
    SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_CENTERED);
    g.frames(2);
  };
  auto axis = [&](int a, Sint16 v) {
    SDL_JoystickSetVirtualAxis(j, a, v);
    g.frames(2);
    SDL_JoystickSetVirtualAxis(j, a, 0);
    g.frames(2);
  };
  EXPECT_EQ(prompt(), "Press A");
  button(2);  // its A is its third button
  EXPECT_EQ(prompt(), "Press B");
  button(1);
  button(3);  // X
  button(0);  // Y
  EXPECT_EQ(prompt(), "Press Back");
  g.click(mapper + "/Skip");  // none on this pad
  EXPECT_EQ(prompt(), "Press Start");
  button(9);
  button(4);  // LB
  button(2);  // RB asked, A pressed again: skipped, as this pad has none
  EXPECT_EQ(prompt(), "Press \u2191");
  hat(SDL_HAT_UP);
  hat(SDL_HAT_DOWN);
  hat(SDL_HAT_LEFT);
  hat(SDL_HAT_RIGHT);
  EXPECT_EQ(prompt(), "Press L-stick \u2194");
  button(5);  // a button is no stick: still asked
  EXPECT_EQ(prompt(), "Press L-stick \u2194");
  axis(0, SDL_JOYSTICK_AXIS_MAX);
  axis(2, SDL_JOYSTICK_AXIS_MAX);  // LT
  EXPECT_EQ(prompt(), "Press RT");
  axis(3, SDL_JOYSTICK_AXIS_MAX);
  EXPECT_FALSE(g.find(mapper).shown()) << "the last answer closes it";

  // In the mapping file, for this pad, and SDL now calls it a gamepad.
  std::ifstream in(folder / "gamepads.txt");
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), odd.guid() +
                            ",Odd stick,a:b2,b:b1,x:b3,y:b0,start:b9,leftshoulder:b4,dpup:h0.1,dpdown:h0.4,"
                            "dpleft:h0.8,dpright:h0.2,leftx:a0,lefttrigger:+a2,righttrigger:+a3,platform:" +
                            SDL_GetPlatform() + ",\n");
  EXPECT_FALSE(world().input().unknownPad) << "no longer unknown";

  // Its hat moves the focus and its A (button 2) presses the focused button, as a known pad's
  // d-pad and A do: down to the driving test and back up to Play, then Play.
  const std::size_t from = g.trace.size();
  ASSERT_EQ(g.game->focusedWidget(), g.find("Canvas/Main/Buttons/Play").id());
  hat(SDL_HAT_DOWN);
  EXPECT_EQ(g.game->focusedWidget(), g.find("Canvas/Main/Buttons/DrivingTest").id());
  hat(SDL_HAT_UP);
  button(2);
  EXPECT_TRUE(g.traced(from, "press Canvas/Main/Buttons/Play")) << "the mapped A pressed nothing";
}

// A pad mapped in an earlier game is a gamepad from the start: the mapping file beside the
// settings is read before any pad is opened, so the mapper does not ask and its A works at once.
TEST_F(ControlsWindow, TheMappingFileIsReadAtStart) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  {
    test::VirtualStick odd(oddStick(0x0302));  // not the pad the test above maps, which SDL keeps for the process
    ASSERT_TRUE(odd) << SDL_GetError();
    std::ofstream(folder / "gamepads.txt") << "# mapped in the game\n"
                                           << odd.guid() << ",Odd stick,a:b2,b:b1,platform:" << SDL_GetPlatform() << ",\n";
    OPEN_OR_SKIP(kWidth, kHeight, settingsFile);
    g.frames(3);
    EXPECT_FALSE(g.find("Canvas/PadMapP").shown()) << "a mapped pad is not asked for";
    EXPECT_FALSE(world().input().unknownPad);
    const std::size_t from = g.trace.size();
    ASSERT_EQ(g.game->focusedWidget(), g.find("Canvas/Main/Buttons/Play").id());
    SDL_JoystickSetVirtualButton(odd.stick(), 2, 1);
    g.frames(2);
    SDL_JoystickSetVirtualButton(odd.stick(), 2, 0);
    g.frames(2);
    EXPECT_TRUE(g.traced(from, "press Canvas/Main/Buttons/Play"));
    g.game.reset();
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Escape stops the mapper with nothing written; the Controls panel opens it again from the
// start; unplugging the pad closes it.
TEST_F(ControlsWindow, TheMapperStopsOnEscapeAndWhenItsPadIsUnplugged) {
  OPEN_OR_SKIP(kWidth, kHeight, settingsFile);
  const std::string mapper = "Canvas/PadMapP";
  auto odd = std::make_unique<test::VirtualStick>(oddStick(0x0303));
  ASSERT_TRUE(*odd) << SDL_GetError();
  g.frames(3);
  ASSERT_TRUE(g.find(mapper).shown());
  SDL_JoystickSetVirtualButton(odd->stick(), 2, 1);
  g.frames(2);
  EXPECT_EQ(g.find(mapper + "/Prompt").get<Text>()->text(), "Press B");
  tap(SDLK_ESCAPE);
  EXPECT_FALSE(g.find(mapper).shown());
  EXPECT_FALSE(fs::exists(folder / "gamepads.txt"));
  EXPECT_TRUE(world().input().unknownPad) << "still unknown";
  g.frames(3);
  EXPECT_FALSE(g.find(mapper).shown()) << "not asked again by itself";

  openControls();
  EXPECT_TRUE(g.find(kPanel + "/MapPad").get<Button>()->pressable());
  g.click(kPanel + "/MapPad");
  ASSERT_TRUE(g.find(mapper).shown());
  EXPECT_EQ(g.find(mapper + "/Prompt").get<Text>()->text(), "Press A") << "from the first button again";
  odd.reset();
  g.frames(3);
  EXPECT_FALSE(g.find(mapper).shown());
  EXPECT_FALSE(g.find(kPanel + "/MapPad").get<Button>()->pressable()) << "no unknown pad to set up";
}

}  // namespace
}  // namespace kovel
