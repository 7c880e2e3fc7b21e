// The side of the road chosen as a player chooses it, in the real window through SDL clicks: the
// flag of a country that drives on the left sets the left, the settings change it and mark it,
// another flag brings back that country's side; then the lesson opened from its tile is built
// mirrored, with the car in the left-hand lane of its road.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "driving/LevelState.h"
#include "engine/Game.h"
#include "engine/GameFixture.h"
#include "platform/Rendering.h"
#include "platform/RoadSide.h"
#include "platform/Settings.h"
#include "platform/UiScreen.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr int kWidth = 480, kHeight = 270;

struct RoadSideWindow : ::testing::Test {
  std::unique_ptr<Game> game;

  void SetUp() override {
    std::string error;
    game = Game::create(test::shippedGame(kWidth, kHeight), error);
    if (!game) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver: " << error;
  }
  World& world() { return game->world(); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(game->frame(dt)) << "the game asked to end";
  }
  Object& at(const std::string& path) {
    Object* o = world().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool chosen(const std::string& path) { return at(path).get<Button>()->selected; }
  static void mouse(Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
  }
  // A click at the button's drawn centre.
  void click(const std::string& path) {
    UiScreen screen;
    screen.layout(world(), kWidth, kHeight);
    Object& o = at(path);
    ASSERT_NE(screen.boxOf(o.id()), nullptr) << path << " is not on screen";
    Vec2 c = screen.centreOf(o.id());
    float s = screen.canvas().scale;
    SDL_Point p{static_cast<int>(c.x * s), kHeight - static_cast<int>(c.y * s)};
    mouse(SDL_MOUSEBUTTONDOWN, p);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, p);
    frames(1);
  }
  void pickFlag(int index) {
    click("Canvas/Main/Buttons/Profile");
    frames(90);  // the camera swings aside
    click("Canvas/ProfileP/Flags/Flag" + std::to_string(index));
    click("Canvas/ProfileP/Back");
    frames(90);
  }
  void openSettings() {
    click("Canvas/Main/Buttons/Settings");
    if (at("Canvas/SettingP/Help").shown()) click("Canvas/SettingP/Help/GotIt");
  }
};

// How far right of the middle of the road under it the car stands, in metres along its own right
// (+X of its frame, as the world is drawn): negative in the left-hand lane.
float rightOfRoadMiddle(World& world, const Object& car) {
  const Vec3 p = car.position();
  const Vec3 right = car.rotation() * Vec3(1, 0, 0);
  float best = 1e9f, offset = 0;
  world.forEachRoot([&](Object& root) {
    root.forEach([&](Object& o) {
      const auto* mesh = o.get<MeshRenderer>();
      if (!mesh || mesh->shape != ShapeKind::Road) return;
      // The piece's own frame: its length along local z, its middle line at local x = 0.
      Vec3 local = glm::inverse(o.rotation()) * (p - o.position());
      const Vec3 size = mesh->size;
      if (std::abs(local.z) > size.z / 2 || std::abs(local.x) > size.x / 2) return;
      if (std::abs(local.x) >= best) return;
      best = std::abs(local.x);
      Vec3 middle = o.position() + o.rotation() * Vec3(0, local.y, local.z);
      offset = glm::dot(p - middle, right);
    });
  });
  EXPECT_LT(best, 1e9f) << "the car stands on no straight road piece";
  return offset;
}

TEST_F(RoadSideWindow, TheFlagSetsTheSideTheSettingsChangeItAndTheLessonIsDrivenOnIt) {
  if (!game) return;
  ASSERT_TRUE(world().openScene(scenes::kMainMenu));
  frames(2);
  Settings& settings = world().settings();

  pickFlag(1);  // India
  EXPECT_TRUE(drivesOnLeft(settings));
  openSettings();
  EXPECT_TRUE(chosen("Canvas/SettingP/RoadSide/Left")) << "India drives on the left";
  EXPECT_FALSE(chosen("Canvas/SettingP/RoadSide/Right"));
  click("Canvas/SettingP/RoadSide/Right");
  EXPECT_EQ(settings.getInt(kDriveOnLeftKey, -1), 0);
  EXPECT_TRUE(chosen("Canvas/SettingP/RoadSide/Right"));
  EXPECT_FALSE(chosen("Canvas/SettingP/RoadSide/Left"));
  click("Canvas/SettingP/Close");

  pickFlag(9);  // the USA
  EXPECT_FALSE(drivesOnLeft(settings));
  pickFlag(3);  // Japan: another country, and its side again
  openSettings();
  EXPECT_TRUE(chosen("Canvas/SettingP/RoadSide/Left")) << "the marks follow the flag chosen meanwhile";
  click("Canvas/SettingP/RoadSide/Right");
  click("Canvas/SettingP/RoadSide/Left");
  EXPECT_EQ(settings.getInt(kDriveOnLeftKey, -1), 1);
  click("Canvas/SettingP/Close");

  // Play, lesson 1's tile, and the loading screen's seconds.
  click("Canvas/Main/Buttons/Play");
  for (int i = 0; i < 60 && !world().find("Canvas/levelpanel"); ++i) frames(1, 0.1);
  ASSERT_NE(world().find("Canvas/levelpanel/Level1"), nullptr) << "level selection";
  click("Canvas/levelpanel/Level1");
  for (int i = 0; i < 60 && !world().find("PlayerCar"); ++i) frames(1, 0.1);
  ASSERT_NE(world().find("PlayerCar"), nullptr) << "the lesson opened";
  for (int i = 0; i < 200 && !at("PlayerCar").shown(); ++i) frames(1, 0.05);  // the intro
  ASSERT_TRUE(at("PlayerCar").shown());
  EXPECT_EQ(at("HUD/LevelImage1").get<Image>()->picture, "level_1_left.png")
      << "the lesson's badge shows the lane arrow on the left";
  EXPECT_LT(rightOfRoadMiddle(world(), at("PlayerCar")), -1.0f) << "the car starts in the left-hand lane";
}

}  // namespace
}  // namespace kovel
