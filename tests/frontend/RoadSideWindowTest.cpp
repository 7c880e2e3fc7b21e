// The side of the road chosen as a player chooses it, in the real window through SDL clicks: the
// flag of a country that drives on the left, its country's choices taken, sets the left, the
// settings change it and mark it, another flag taken brings back that country's side; then the
// lesson opened from its tile is built mirrored, with the car in the left-hand lane of its road.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "driving/LevelState.h"
#include "engine/RealGame.h"
#include "platform/Rendering.h"
#include "platform/RoadSide.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {
namespace {

constexpr int kWidth = 480, kHeight = 270;

struct RoadSideWindow : ::testing::Test {
  test::RealGame g;

  World& world() { return g.game->world(); }
  Object& at(const std::string& path) { return g.find(path); }
  bool chosen(const std::string& path) { return at(path).get<Button>()->selected; }
  void click(const std::string& path) { g.click(path); }
  void pickFlag(int index) {
    click("Canvas/Main/Buttons/Profile");
    g.frames(90);  // the camera swings aside
    click("Canvas/ProfileP/Flags/Flag" + std::to_string(index));
    // Each flag here differs from the choices before it: its country's are taken.
    EXPECT_TRUE(at("Canvas/ProfileP/CountryQuestion").shown()) << "flag " << index;
    click("Canvas/ProfileP/CountryQuestion/Yes");
    click("Canvas/ProfileP/Back");
    g.frames(90);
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
  bool opened = g.open(kWidth, kHeight);
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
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
  pickFlag(2);  // Indonesia
  openSettings();
  EXPECT_TRUE(chosen("Canvas/SettingP/RoadSide/Left")) << "Indonesia drives on the left";
  click("Canvas/SettingP/Close");
  pickFlag(3);  // Japan: another country, and its side again
  openSettings();
  EXPECT_TRUE(chosen("Canvas/SettingP/RoadSide/Left")) << "the marks follow the flag chosen meanwhile";
  click("Canvas/SettingP/RoadSide/Right");
  click("Canvas/SettingP/RoadSide/Left");
  EXPECT_EQ(settings.getInt(kDriveOnLeftKey, -1), 1);
  click("Canvas/SettingP/Close");

  // Play, lesson 1's tile, and the loading screen's seconds.
  click("Canvas/Main/Buttons/Play");
  for (int i = 0; i < 60 && !world().find("Canvas/levelpanel"); ++i) g.frames(1, 0.1);
  ASSERT_NE(world().find("Canvas/levelpanel/Level1"), nullptr) << "level selection";
  click("Canvas/levelpanel/Level1");
  for (int i = 0; i < 60 && !world().find("PlayerCar"); ++i) g.frames(1, 0.1);
  ASSERT_NE(world().find("PlayerCar"), nullptr) << "the lesson opened";
  for (int i = 0; i < 200 && !at("PlayerCar").shown(); ++i) g.frames(1, 0.05);  // the intro
  ASSERT_TRUE(at("PlayerCar").shown());
  EXPECT_EQ(at("HUD/LevelImage1").get<Image>()->picture, "level_1_left.png")
      << "the lesson's badge shows the lane arrow on the left";
  EXPECT_LT(rightOfRoadMiddle(world(), at("PlayerCar")), -1.0f) << "the car starts in the left-hand lane";
}

}  // namespace
}  // namespace kovel
