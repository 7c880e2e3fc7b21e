// The driving scene's screens as a player meets them, in the offscreen window on the shipped
// scene and the real physics, through SDL events only: START ENGINE by click, Enter and the
// gamepad's A; the pause panel; a failed drive that no device drives on and whose finish wins
// nothing; the health bar's drawn length.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "driving/LevelState.h"
#include "driving/CarRules.h"
#include "engine/BulletPhysics.h"
#include "app/Game.h"
#include "platform/HouseAds.h"
#include "platform/UiDriveControls.h"
#include "platform/Physics.h"
#include "platform/UiScreen.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr int kW = 320, kH = 180;
constexpr int kStoryLevel10 = 9;  // no animated intro: the car and its panel from the start
constexpr int kSecondSeries = 12;  // no intro at all: START ENGINE alone

void push(SDL_Event e) { SDL_PushEvent(&e); }

void key(SDL_Keycode k) {
  SDL_Event e{};
  e.key.keysym.sym = k;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
  e.type = SDL_KEYDOWN;
  push(e);
  e.type = SDL_KEYUP;
  push(e);
}

using Pad = test::TestPad;

struct DrivingScreens : ::testing::Test {
  std::unique_ptr<Game> game;
  std::unique_ptr<Pad> pad;        // plugged in after the game's start, unplugged before its end
  std::vector<std::string> trace;  // without the times and frame numbers

  void TearDown() override { close(); }
  void close() {
    pad.reset();
    game.reset();
    trace.clear();
    LevelNO = 0;
  }
  // The shipped driving scene at `level` in a small window, its first frame drawn, with the
  // stored control scheme `scheme` if given.
  bool open(int level, std::optional<int> scheme = {}) {
    GameSetup s = test::shippedGame(kW, kH);
    s.options.firstScene = "Kovel gamePlay 1";
    s.options.level = level;
    std::string error;
    game = Game::create(s, error);
    if (!game) return false;
    game->world().setTrace([this](const std::string& line) { trace.push_back(test::traceEvent(line)); });
    if (scheme) world().settings().setInt("MobileControl", *scheme);
    EXPECT_TRUE(game->openFirstScene());
    pad = std::make_unique<Pad>();
    frames(2);
    return true;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->frame(1.0 / 60.0);
  }
  World& world() { return game->world(); }
  Object& at(const std::string& path) {
    Object* o = world().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool shown(const std::string& path) { return at(path).shown(); }
  bool saw(const std::string& line) const { return std::find(trace.begin(), trace.end(), line) != trace.end(); }
  Vec3 carAt() { return at("PlayerCar").position(); }
  float speed() { return game->physics().carState().speed; }

  // The screen as the window laid it out for the last frame.
  UiScreen screen() {
    UiScreen s;
    s.layout(world(), game->width(), game->height());
    return s;
  }
  // A window pixel from canvas reference pixels (y up).
  SDL_Point windowPoint(Vec2 c) {
    float s = screen().canvas().scale;
    return {static_cast<int>(std::lround(c.x * s)), static_cast<int>(std::lround(game->height() - c.y * s))};
  }
  void mouse(Uint32 type, Vec2 canvas) {
    SDL_Point p = windowPoint(canvas);
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
    push(e);
  }
  void click(Vec2 canvas) {
    mouse(SDL_MOUSEBUTTONDOWN, canvas);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, canvas);
    frames(1);
  }
  // A click at the centre of the widget's drawn rectangle, which must be reachable there.
  void click(const std::string& path) {
    UiScreen s = screen();
    std::string why;
    ASSERT_TRUE(s.reachable(world(), at(path), why)) << why;
    click(s.centreOf(at(path).id()));
  }
  Vec2 gasPedal() {
    Rect r[UiDriveControls::kControls];
    UiDriveControls::layout(world().controlScheme(), screen().canvas(), r);
    return r[UiDriveControls::Gas].centre();
  }
  // The full-screen card a pause may bring up goes first, as a player closes it.
  void closeCard() {
    if (!game->ads().interstitialOpen()) return;
    key(SDLK_ESCAPE);
    frames(1);
  }
};

#define OPEN_OR_SKIP(...)                                                                  \
  do {                                                                                     \
    if (!open(__VA_ARGS__)) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver"; \
  } while (0)

TEST_F(DrivingScreens, StartEngineByClickEnterOrPadGoesAtOnceAndNeverMovesTheCar) {
  enum class How { Click, Enter, PadA };
  struct Case {
    const char* name;
    int level;
    std::string button;
    How how;
  };
  const Case cases[] = {
      {"click, second series", kSecondSeries, "Panels/EngineLayer/EngineButton", How::Click},
      {"Enter, instruction panel", kStoryLevel10, "Panels/EngineLayer/Instruction10/Ok", How::Enter},
      {"A, second series", kSecondSeries, "Panels/EngineLayer/EngineButton", How::PadA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OPEN_OR_SKIP(c.level);
    if (!*pad) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
    ASSERT_TRUE(shown(c.button));
    EXPECT_FALSE(shown("DriveCanvas")) << "no drive controls before the engine runs";
    // The engine is off: the gamepad's throttle does nothing.
    const Vec3 before = carAt();
    pad->throttle(true);
    frames(20);
    pad->throttle(false);
    EXPECT_NEAR(speed(), 0.0f, 0.05f) << "the car drove before its engine ran";
    if (c.how == How::Click) click(c.button);
    if (c.how == How::Enter) key(SDLK_RETURN);
    if (c.how == How::PadA) {
      pad->button(SDL_CONTROLLER_BUTTON_A, true);
      frames(1);
      pad->button(SDL_CONTROLLER_BUTTON_A, false);
    }
    frames(2);
    EXPECT_FALSE(shown(c.button)) << "START ENGINE goes once the engine runs";
    EXPECT_TRUE(shown("DriveCanvas")) << "and the drive controls come";
    frames(10);
    EXPECT_LT(glm::distance(carAt(), before), 0.05f) << "pressing START ENGINE moved the car";
    // Now the car drives.
    pad->throttle(true);
    frames(30);
    pad->throttle(false);
    EXPECT_GT(speed(), 1.0f);
    close();
  }
}

// The stop and give-way rules ask for the on-screen BRAKE; the keys that brake the car press it
// too, so a keyboard or gamepad player can get GO.
TEST_F(DrivingScreens, SpaceAndThePadsBAndXPressTheRulesBrake) {
  const std::string brake = "DriveCanvas/ControllerButtons/Brake";
  struct Case {
    const char* name;
    SDL_Keycode key;
    SDL_GameControllerButton button;
  } const cases[] = {
      {"Space", SDLK_SPACE, SDL_CONTROLLER_BUTTON_INVALID},
      {"pad B", SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_B},
      {"pad X", SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_X},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OPEN_OR_SKIP(kSecondSeries);
    if (!*pad) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
    click("Panels/EngineLayer/EngineButton");
    frames(2);
    ASSERT_TRUE(shown(brake));
    if (c.key != SDLK_UNKNOWN) key(c.key);
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) {
      pad->button(c.button, true);
      frames(1);
      pad->button(c.button, false);
    }
    frames(2);
    EXPECT_TRUE(saw("press " + brake));
    EXPECT_TRUE(shown("DriveCanvas")) << "braking is not a way back out of the drive";
    close();
  }
}

TEST_F(DrivingScreens, PausePanelFromItsButtonAndEscapeResumesFromTheFocusedResume) {
  OPEN_OR_SKIP(kSecondSeries);
  click("Panels/EngineLayer/EngineButton");
  click("DriveCanvas/ControllerButtons/Pause");
  closeCard();
  EXPECT_TRUE(shown("PauseScreen/PausePanel"));
  EXPECT_EQ(world().timeScale(), 0);
  EXPECT_FALSE(shown("DriveCanvas")) << "the pedals and buttons go while paused";
  // A click beside the panel lands on its backdrop and leaves the pause as it is.
  click(Vec2{60, 60});
  EXPECT_TRUE(shown("PauseScreen/PausePanel"));
  // Escape resumes, and pauses again.
  key(SDLK_ESCAPE);
  frames(1);
  EXPECT_FALSE(shown("PauseScreen/PausePanel"));
  EXPECT_TRUE(shown("DriveCanvas"));
  EXPECT_EQ(world().timeScale(), 1);
  key(SDLK_ESCAPE);
  frames(1);
  closeCard();
  ASSERT_TRUE(shown("PauseScreen/PausePanel"));
  EXPECT_EQ(world().timeScale(), 0);
  // Resume has the focus: Enter presses it.
  key(SDLK_RETURN);
  frames(1);
  EXPECT_FALSE(shown("PauseScreen/PausePanel"));
  EXPECT_EQ(world().timeScale(), 1);
  // Restart from the panel: the level again, at START ENGINE.
  key(SDLK_ESCAPE);
  frames(1);
  closeCard();
  click("PauseScreen/PausePanel/Restart");
  frames(1);
  EXPECT_EQ(world().timeScale(), 1);
  EXPECT_TRUE(shown("Panels/EngineLayer/EngineButton"));
  EXPECT_FALSE(shown("PauseScreen/PausePanel"));
}

// Paused, the world stands still: its last picture is shown again instead of being drawn each
// frame. Resumed with the gas pedal held, the car drives on in a picture drawn every frame.
TEST_F(DrivingScreens, PausedTheStillWorldIsShownAgainAndResumedItIsDrawnEachFrame) {
  OPEN_OR_SKIP(kSecondSeries);
  key(SDLK_RETURN);  // START ENGINE
  frames(2);
  auto drive = [&](int n) {
    mouse(SDL_MOUSEBUTTONDOWN, gasPedal());
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      frames(1);
      kept += game->lastFrameCost().worldKept > 0;
    }
    mouse(SDL_MOUSEBUTTONUP, gasPedal());
    frames(1);
    return kept;
  };
  Vec3 from = carAt();
  EXPECT_EQ(drive(40), 0) << "the car drove in a kept picture";
  ASSERT_GT(glm::distance(carAt(), from), 0.2f) << "the pedal should drive the car";
  key(SDLK_ESCAPE);
  frames(1);
  closeCard();
  ASSERT_TRUE(shown("PauseScreen/PausePanel"));
  frames(3);
  EXPECT_EQ(game->lastFrameCost().worldKept, 1) << "paused, the still world was drawn again";
  key(SDLK_ESCAPE);
  frames(1);
  ASSERT_FALSE(shown("PauseScreen/PausePanel"));
  from = carAt();
  EXPECT_EQ(drive(30), 0) << "resumed, the car drove in a kept picture";
  EXPECT_GT(glm::distance(carAt(), from), 0.2f);
}

TEST_F(DrivingScreens, AfterAFailureNoDeviceDrivesAndTheFinishCompletesNothing) {
  OPEN_OR_SKIP(kSecondSeries);
  if (!*pad) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
  key(SDLK_RETURN);  // START ENGINE
  frames(2);
  // The gas pedal drives the car away.
  mouse(SDL_MOUSEBUTTONDOWN, gasPedal());
  frames(40);
  mouse(SDL_MOUSEBUTTONUP, gasPedal());
  frames(1);
  ASSERT_GT(speed(), 1.0f) << "the pedal should drive the car";

  // A crash that empties the bar fails the level.
  ASSERT_NE(CarRules::manager, nullptr);
  CarRules::manager->TakeDamage(100);
  frames(2);
  EXPECT_TRUE(shown("EndScreen/Failpanel"));
  EXPECT_FALSE(shown("DriveCanvas")) << "the drive controls go with the failure";
  // Nothing drives it on: the pedal where it was, the gamepad's throttle. It brakes to rest.
  mouse(SDL_MOUSEBUTTONDOWN, gasPedal());
  pad->throttle(true);
  frames(90);
  mouse(SDL_MOUSEBUTTONUP, gasPedal());
  pad->throttle(false);
  EXPECT_NEAR(speed(), 0.0f, 0.1f);

  // The car is put on the level's end; the physics reports the crossing.
  Object* finish = nullptr;
  at("Levels/Level12").forEach([&](Object& o) {
    if (!finish && (o.tag() == "CompleteL1" || o.tag() == "ParkingCompleteL")) finish = &o;
  });
  ASSERT_NE(finish, nullptr);
  at("PlayerCar").moveTo(*finish);
  frames(3);
  EXPECT_EQ(at("PlayerCar").get<Body>()->drag(), 15) << "the end was reached";
  EXPECT_FALSE(saw("play Sounds/Clap"));
  EXPECT_FALSE(shown("EndScreen/Completepanel"));
  EXPECT_FALSE(shown("Prompts/RoundPng"));
  EXPECT_TRUE(shown("EndScreen/Failpanel"));
  closeCard();
  key(SDLK_RETURN);
  frames(1);
  EXPECT_TRUE(saw("load Kovel gamePlay 1")) << "Enter presses Restart, the failure panel's first button";
}

// An early crash: the failure panel's backdrop covers START ENGINE, which a click no longer
// reaches; the controls never come.
TEST_F(DrivingScreens, FailedBeforeTheEngineRanTheFailurePanelCoversStartEngine) {
  OPEN_OR_SKIP(kSecondSeries);
  const std::string start = "Panels/EngineLayer/EngineButton";
  const Vec2 centre = screen().centreOf(at(start).id());
  ASSERT_NE(CarRules::manager, nullptr);
  CarRules::manager->TakeDamage(100);
  frames(2);
  closeCard();
  ASSERT_TRUE(shown("EndScreen/Failpanel"));
  std::string why;
  EXPECT_FALSE(screen().reachable(world(), at(start), why));
  EXPECT_EQ(why, start + " is covered by EndScreen/Failpanel/Backdrop");
  click(centre);
  EXPECT_FALSE(saw("press " + start));
  EXPECT_TRUE(shown(start));
  EXPECT_FALSE(shown("DriveCanvas"));
}

// The steering wheel stored in the menus is the one the drive comes with: a finger turning it
// clockwise turns the moving car to the right.
TEST_F(DrivingScreens, TheStoredSteeringWheelComesWithTheDrive) {
  OPEN_OR_SKIP(kSecondSeries, 1);
  if (!*pad) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
  key(SDLK_RETURN);
  frames(2);
  ASSERT_EQ(world().controlScheme(), ControlScheme::SteeringWheel);
  pad->throttle(true);
  frames(30);
  Rect r[UiDriveControls::kControls];
  UiDriveControls::layout(world().controlScheme(), screen().canvas(), r);
  const Rect wheel = r[UiDriveControls::Wheel];
  const Vec2 c = wheel.centre(), top{c.x, c.y + wheel.h * 0.4f}, right{c.x + wheel.w * 0.4f, c.y};
  const Quat was = at("PlayerCar").rotation();
  mouse(SDL_MOUSEBUTTONDOWN, top);
  frames(1);
  SDL_Point p = windowPoint(right);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = p.x;
  e.motion.y = p.y;
  push(e);
  frames(30);
  mouse(SDL_MOUSEBUTTONUP, right);
  pad->throttle(false);
  frames(1);
  const Vec3 ahead = at("PlayerCar").rotation() * Vec3(0, 0, 1);
  EXPECT_GT(glm::dot(ahead, was * Vec3(1, 0, 0)), 0.05f) << "the car turned right";
}

// The bar is drawn as long as the health left: the run of its colour along the fill's middle
// row, against the fill's full length.
TEST_F(DrivingScreens, HealthBarIsDrawnAsLongAsTheHealthLeft) {
  OPEN_OR_SKIP(kStoryLevel10);
  key(SDLK_RETURN);  // START ENGINE: the panel's backdrop no longer dims the bar
  frames(2);
  ASSERT_FALSE(shown("Panels/EngineLayer"));
  ASSERT_NE(CarRules::manager, nullptr);
  for (int health : {100, 60, 20}) {
    SCOPED_TRACE(health);
    CarRules::manager->TakeDamage(CarRules::manager->currentHealth - health);
    ASSERT_EQ(CarRules::manager->currentHealth, health);
    frames(1);
    UiScreen s = screen();
    const UiScreen::Box* fill = s.boxOf(at("HUD/Healthbar/Fill").id());
    ASSERT_NE(fill, nullptr);
    const float scale = s.canvas().scale;
    SDL_Point left = windowPoint({fill->rect.x, fill->rect.y + fill->rect.h / 2});
    const int full = static_cast<int>(std::lround(fill->rect.w * scale));
    game->captureNextFrame();
    frames(1);
    const auto& px = game->captured();
    int drawn = 0;
    for (int x = left.x; x < left.x + full; ++x) {
      std::size_t i = (static_cast<std::size_t>(left.y) * game->width() + x) * 4;
      int r = px[i], g = px[i + 1], b = px[i + 2];
      // The gradient's red, yellow and green; not the track, the knob or the scene behind.
      drawn += std::max(r, g) > 120 && std::max(r, g) - b > 90;
    }
    EXPECT_NEAR(drawn, full * health / 100.0, 2.5) << "of " << full << " pixels";
  }
}

}  // namespace
}  // namespace kovel
