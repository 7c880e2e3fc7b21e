// An intro car driven along its waypoints: speed in game time, heading, the stop at the end.
#include <gtest/gtest.h>

#include <cmath>

#include "StepsFixture.h"
#include "driving/PathFollower.h"

namespace kovel {
namespace {

using nlohmann::json;

// From the origin 10 m along +Z, then 10 m along +X; 2 m/s.
const char* kPath = R"({"objects": [
  {"name": "Car", "position": [0, 0.6, 0],
   "scripts": [{"type": "PathFollower", "fields": {"speed": 2, "points": ["P0", "P1"]}}]},
  {"name": "P0", "position": [0, 0.6, 10]},
  {"name": "P1", "position": [10, 0.6, 10]}
]})";

struct PathFixture : ::testing::Test {
  test::DrivingWorld w{0.1};
  void SetUp() override { ASSERT_TRUE(w.open(json::parse(kPath))); }
  Vec3 at() { return w.at("Car").position(); }
  // Degrees from +Z towards +X.
  float heading() {
    Vec3 f = w.at("Car").rotation() * Vec3(0, 0, 1);
    return std::atan2(f.x, f.z) * 57.2958f;
  }
};

TEST_F(PathFixture, DrivesAtItsSpeedFacingTheWayItGoes) {
  struct {
    double seconds;  // since the scene opened
    Vec3 position;
    float heading;
  } const samples[] = {{2.5, {0, 0.6, 5}, 0}, {5.0, {0, 0.6, 10}, 0}, {6.0, {2, 0.6, 10}, 90},
                       {10.0, {10, 0.6, 10}, 90}, {20.0, {10, 0.6, 10}, 90}};
  double now = 0;
  for (auto& s : samples) {
    w.seconds(s.seconds - now);
    now = s.seconds;
    EXPECT_NEAR(glm::distance(at(), s.position), 0, 1e-3) << "at " << s.seconds << " s";
    EXPECT_NEAR(heading(), s.heading, 0.1) << "at " << s.seconds << " s";
  }
  EXPECT_TRUE(w.at("Car").get<PathFollower>()->arrived());
  EXPECT_TRUE(w.errors().empty());
}

TEST_F(PathFixture, StandsStillWhilePausedOrHidden) {
  w.seconds(1);
  w.world().setTimeScale(0);
  w.seconds(10);
  EXPECT_NEAR(at().z, 2, 1e-3) << "time scale 0";
  w.world().setTimeScale(1);
  w.at("Car").hide();
  w.seconds(3);
  EXPECT_NEAR(at().z, 2, 1e-3) << "hidden";
  w.at("Car").show();
  w.seconds(1);
  EXPECT_NEAR(at().z, 4, 1e-3) << "goes on where it stood";
}

TEST(PathFollower, CornersWithinOneFrameKeepTheDistance) {
  // 3 m/s over 1 s frames: each frame covers 3 m of path, across as many waypoints as it takes.
  test::DrivingWorld w{1.0};
  ASSERT_TRUE(w.open(json::parse(R"({"objects": [
    {"name": "Car", "scripts": [{"type": "PathFollower", "fields": {"speed": 3, "points": ["A", "B", "C"]}}]},
    {"name": "A", "position": [0, 0, 1]}, {"name": "B", "position": [1, 0, 1]}, {"name": "C", "position": [1, 0, 9]}
  ]})")));
  w.frames(1);
  EXPECT_NEAR(glm::distance(w.at("Car").position(), Vec3(1, 0, 2)), 0, 1e-4);
  w.frames(1);
  EXPECT_NEAR(glm::distance(w.at("Car").position(), Vec3(1, 0, 5)), 0, 1e-4);
}

}  // namespace
}  // namespace kovel
