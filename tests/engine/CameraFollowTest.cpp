// The driving camera and the animators.
#include <gtest/gtest.h>

#include "platform/CameraFollow.h"
#include "engine/PhysicsScene.h"
#include "engine/Renderer.h"
#include "platform/Rendering.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

TEST(CameraFollow, SettlesBehindAndAboveTheCarAndLooksAtIt) {
  CarCamera params;  // 7 m behind, 3 m up, smoothing 6
  Quat heading = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));  // the car faces +X
  Vec3 car(10, 0.6f, 5);
  Pose cam{{10, 3.6f, -2}, {}};  // behind where it faced before
  Pose p = followStep(cam, car, heading, params, 1.0f / 60);
  EXPECT_LT(glm::distance(p.position, Vec3(3, 3.6f, 5)), glm::distance(cam.position, Vec3(3, 3.6f, 5)));
  EXPECT_GT(glm::distance(p.position, Vec3(3, 3.6f, 5)), 1) << "eases, does not jump";
  for (int i = 0; i < 300; ++i) p = followStep(p, car, heading, params, 1.0f / 60);
  EXPECT_LT(glm::distance(p.position, Vec3(3, 3.6f, 5)), 0.01f);
  Vec3 look = p.rotation * Vec3(0, 0, 1);
  EXPECT_GT(glm::dot(look, glm::normalize(car + Vec3(0, 1, 0) - p.position)), 0.999f);
  EXPECT_GT((p.rotation * Vec3(0, 1, 0)).y, 0.9f) << "upright";
  // Far away (a new scene): straight there.
  Pose far = followStep({{500, 0, 500}, {}}, car, heading, params, 1.0f / 60);
  EXPECT_LT(glm::distance(far.position, Vec3(3, 3.6f, 5)), 1e-3);
}

// On the real physics: a car facing +Z and its camera, 7 m behind and 3 m up, with what the row
// puts behind the car. The camera stays out of whatever stands between it and the car.
TEST(CameraFollow, StandsInFrontOfWhatLiesBetweenItAndTheCar) {
  struct Row {
    const char* what;
    const char* behind;  // objects of the scene
    float nearest, farthest;  // the camera's distance behind the car (m, along the ground)
  };
  const Row rows[] = {
      {"nothing behind", "", 6.9f, 7.1f},
      {"a wall 3 m behind", R"(,{"name":"Wall","position":[0,2,-3.2],"collider":{"size":[20,4,0.4]}})", 1.5f, 2.75f},
      {"a house across the view", R"(,{"name":"House","position":[0,3,-8],"collider":{"size":[12,6,8]}})", 1.5f, 3.75f},
      {"a low wall the view passes over", R"(,{"name":"Kerb","position":[0,0.4,-3.2],"collider":{"size":[20,0.8,0.4]}})",
       6.9f, 7.1f},
      {"a post the view passes by", R"(,{"name":"Post","position":[0,1.5,-4],"collider":{"size":[0.2,3,0.2]}})", 6.9f,
       7.1f},
      // Only a tree's trunk is solid; its crown is leaves the camera would sit in.
      {"a tree where the camera would stand",
       R"(,{"name":"Tree","position":[0.5,3,-7],"shape":"tree","size":[3,6,3],"collider":{"size":[0.6,6,0.6]}})", 1.5f,
       6.3f},
      {"a tree beside the view", R"(,{"name":"Tree","position":[4,3,-7],"shape":"tree","size":[3,6,3],"collider":{"size":[0.6,6,0.6]}})",
       6.9f, 7.1f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::PhysicsScene s;
    ASSERT_TRUE(s.open(std::string(R"({"objects":[
      {"name":"Floor","position":[0,-0.5,0],"collider":{"size":[200,1,200]}},
      {"name":"Car","position":[0,0.6,0],"collider":{"size":[1.8,1.2,4.2]},"body":{"mass":1200},"car":{}},
      {"name":"Cam","position":[0,3.6,-7],"carCamera":{"target":"Car","distance":7,"height":3,"smoothing":6}})") +
                       row.behind + "]}"));
    Object& cam = s.at("Cam");
    const ClearWay clear = [&](Vec3 a, Vec3 b, float r) { return s.physics.clearWay(a, b, r); };
    float farthest = 0;
    for (int i = 0; i < 120; ++i) {
      s.frames(1);
      followCars(*s.world, 1.0f / 60, clear);
      farthest = std::max(farthest, -cam.position().z);
    }
    const Vec3 car = s.at("Car").position();
    EXPECT_GE(-cam.position().z, row.nearest);
    EXPECT_LE(farthest, row.farthest) << "never behind what stands there";
    EXPECT_GT(cam.position().y, car.y + 0.5f) << "above the car";
    EXPECT_EQ(clear(car + Vec3(0, 1, 0), cam.position(), 0.25f), 1.0f) << "it sees the car";
    if (Object* tree = s.world->find("Tree")) {
      EXPECT_EQ(clearOfCrowns({treeCrown(tree->position(), tree->get<MeshRenderer>()->size)}, car + Vec3(0, 1, 0),
                              cam.position(), 0.25f),
                1.0f)
          << "nor through leaves";
    }
    Vec3 look = cam.rotation() * Vec3(0, 0, 1);
    EXPECT_GT(glm::dot(look, glm::normalize(car + Vec3(0, 1, 0) - cam.position())), 0.999f) << "and looks at it";
  }
}

TEST(CameraFollow, LookRotationAndViewAgree) {
  // An object turned +90 degrees looks along +X; its view puts +X straight ahead (-Z in GL's eye
  // space) and keeps world +Y up.
  Quat q = lookRotation({1, 0, 0});
  EXPECT_NEAR(glm::length(q * Vec3(0, 0, 1) - Vec3(1, 0, 0)), 0, 1e-5);
  glm::mat4 v = cameraView({0, 0, 0}, q);
  glm::vec4 ahead = v * glm::vec4(5, 0, 0, 1);
  EXPECT_NEAR(ahead.z, -5, 1e-4);
  // Facing +Z, +X is on the right of the picture (positive eye x).
  glm::vec4 right = cameraView({0, 0, 0}, Quat(1, 0, 0, 0)) * glm::vec4(1, 0, 5, 1);
  EXPECT_GT(right.x, 0);
}

TEST(CameraFollow, AnimatorEasesTowardTheMotionOfTheParameterThatHolds) {
  ScriptRegistry reg;
  test::TestWorld tw(reg);
  ASSERT_TRUE(tw.open("t", R"({"objects":[{"name":"Door","position":[0,0,0],
    "animator":{"motions":{"open":{"moveTo":[0,2,0],"turnTo":[0,90,0],"seconds":1}}}}]})"));
  Object& door = *tw.world->find("Door");
  easeAnimators(*tw.world, 0.5f);
  EXPECT_EQ(door.localPosition(), Vec3(0)) << "no parameter holds";
  door.get<Animator>()->setBool("open", true);
  easeAnimators(*tw.world, 0.5f);
  float y = door.localPosition().y;
  EXPECT_GT(y, 1.5f);
  EXPECT_LT(y, 2);
  for (int i = 0; i < 10; ++i) easeAnimators(*tw.world, 0.1f);
  EXPECT_NEAR(door.localPosition().y, 2, 0.02);
  EXPECT_NEAR(glm::length(door.localRotation() * Vec3(0, 0, 1) - Vec3(1, 0, 0)), 0, 0.03);
  door.hide();
  door.get<Animator>()->setBool("open", false);
  easeAnimators(*tw.world, 1.0f);
  EXPECT_NEAR(door.localPosition().y, 2, 0.02) << "stays where it is";
}

}  // namespace
}  // namespace kovel
