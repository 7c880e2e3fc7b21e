// Bodies on the real physics: falling and resting, drag, kinematic and game-side moves.
#include <gtest/gtest.h>

#include "engine/PhysicsScene.h"

namespace kovel {
namespace {

constexpr const char* kFloor = R"({"name":"Floor","position":[0,-0.5,0],"collider":{"size":[40,1,40]}})";

std::string scene(const std::string& objects) { return std::string(R"({"objects":[)") + kFloor + "," + objects + "]}"; }

TEST(PhysicsBodies, ABoxFallsOntoTheFloorAndRests) {
  test::PhysicsScene s;
  ASSERT_TRUE(s.open(scene(R"({"name":"Box","position":[0,3,0],"collider":{"size":[1,1,1]},"body":{"mass":10},
                               "scripts":[{"type":"Contacts"}]})")));
  s.seconds(0.3);
  EXPECT_LT(s.at("Box").position().y, 3.0f) << "it falls";
  s.seconds(2.7);
  Object& box = s.at("Box");
  EXPECT_NEAR(box.position().y, 0.5f, 0.03f) << "it rests on the floor";
  EXPECT_NEAR(box.position().x, 0.0f, 0.01f);
  EXPECT_LT(glm::length(box.get<Body>()->velocity), 0.05f);
  EXPECT_EQ(s.events, (std::vector<std::string>{"Box collide Floor"})) << "one landing, no more while it rests";
  // Poses written back every step leave no trace lines.
  for (auto& line : s.services.log.lines()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace kovel
