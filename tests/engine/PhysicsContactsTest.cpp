// Trigger entries, exits and collisions from the contact manifolds: once per pair, in a stable
// order, and ended silently by hiding, switching off or removing an object.
#include <gtest/gtest.h>

#include "engine/PhysicsScene.h"

namespace kovel {
namespace {

using Events = std::vector<std::string>;

// A floor, a trigger zone standing on it, and boxes dropped into the zone.
constexpr const char* kZone = R"({"objects":[
  {"name":"Floor","position":[0,-0.5,0],"collider":{"size":[40,1,40]}},
  {"name":"Zone","position":[0,1,0],"collider":{"size":[6,2,6],"trigger":true},"scripts":[{"type":"Contacts"}]},
  {"name":"A","position":[-1,3.5,0],"collider":{"size":[1,1,1]},"body":{"mass":5},"scripts":[{"type":"Contacts"}]},
  {"name":"B","position":[1,3.5,0],"collider":{"size":[1,1,1]},"body":{"mass":5},"scripts":[{"type":"Contacts"}]}]})";

struct Contacts : ::testing::Test {
  test::PhysicsScene s;
  void SetUp() override { ASSERT_TRUE(s.open(kZone)); }
  Events take() {
    Events e;
    e.swap(s.events);
    return e;
  }
};

TEST_F(Contacts, EntriesInOneStepComePerPairInIdOrder) {
  s.seconds(2);
  // Both boxes enter in the same step; the zone's pairs go by the boxes' ids, and each pair is
  // told to both sides. The landings follow as collisions.
  EXPECT_EQ(take(), (Events{"Zone enter A", "A enter Zone", "Zone enter B", "B enter Zone", "A collide Floor",
                            "B collide Floor"}));
  s.seconds(2);
  EXPECT_TRUE(take().empty()) << "resting inside reports nothing more";
}

TEST_F(Contacts, HidingSwitchingOffOrRemovingEndsContactsSilently) {
  s.seconds(2);
  take();
  s.at("A").hide();
  s.at("B").get<BoxCollider>()->setEnabled(false);
  s.seconds(1);
  EXPECT_TRUE(take().empty()) << "no exit reaches the scripts";
  EXPECT_NEAR(s.at("B").position().y, 0.5f, 0.05f) << "a switched-off collider takes no part: B stays put";

  // Back again, they touch afresh: in one step, so by the ids of the pairs (the floor's first).
  s.at("A").show();
  s.at("B").get<BoxCollider>()->setEnabled(true);
  s.seconds(1);
  EXPECT_EQ(take(), (Events{"A collide Floor", "B collide Floor", "Zone enter A", "A enter Zone", "Zone enter B",
                            "B enter Zone"}));

  s.at("A").remove();
  s.seconds(1);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(s.world->find("A"), nullptr);
  // What is left still works: B leaves the zone when the game lifts it out.
  s.at("B").setPosition({10, 0.5f, 0});
  s.frames(2);
  EXPECT_EQ(take(), (Events{"Zone exit B", "B exit Zone"}));
}

TEST_F(Contacts, AGameMoveTeleportsABodyAndAKinematicBodyFollowsTheGame) {
  s.seconds(2);
  take();
  // A is lifted out of the zone by the game: it falls from there.
  s.at("A").setPosition({-10, 2, 0});
  s.frames(1);
  EXPECT_EQ(take(), (Events{"Zone exit A", "A exit Zone"}));
  s.seconds(2);
  EXPECT_NEAR(s.at("A").position().x, -10.0f, 0.05f);
  EXPECT_NEAR(s.at("A").position().y, 0.5f, 0.05f);
  EXPECT_EQ(take(), (Events{"A collide Floor"}));
}

TEST_F(Contacts, ASceneLoadEndsTheOldScenesContactsSilentlyAndKeepsWhatIsKept) {
  s.at("B").keepAcrossLoads();
  s.seconds(2);
  take();
  s.scenes.texts["next"] = R"({"objects":[
    {"name":"Floor","position":[0,-0.5,0],"collider":{"size":[40,1,40]}},
    {"name":"C","position":[5,2,0],"collider":{"size":[1,1,1]},"body":{"mass":5},"scripts":[{"type":"Contacts"}]}]})";
  s.world->loadScene("next");
  s.seconds(2);
  // The old floor and zone are gone without a word; the kept box lands on the new floor.
  EXPECT_EQ(take(), (Events{"B collide Floor", "C collide Floor"}));
  EXPECT_NEAR(s.at("B").position().y, 0.5f, 0.05f);
  EXPECT_NEAR(s.at("C").position().y, 0.5f, 0.05f);
}

TEST(PhysicsKinematic, AKinematicBodyMovedByTheGameEntersTriggersAndPushesBodies) {
  test::PhysicsScene s;
  ASSERT_TRUE(s.open(R"({"objects":[
    {"name":"Floor","position":[0,-0.5,0],"collider":{"size":[40,1,40]}},
    {"name":"Zone","position":[6,1,0],"collider":{"size":[2,2,2],"trigger":true}},
    {"name":"Box","position":[3,0.5,0],"collider":{"size":[1,1,1]},"body":{"mass":2}},
    {"name":"Pusher","position":[0,0.6,0],"collider":{"size":[1,1,3]},"body":{"kinematic":true},
     "scripts":[{"type":"Contacts"}]}]})"));
  s.seconds(1);
  for (int i = 0; i < 120; ++i) {
    Object& p = s.at("Pusher");
    p.setPosition(p.position() + Vec3(0.05f, 0, 0));  // 3 m/s along +X
    s.frames(1);
  }
  EXPECT_NEAR(s.at("Pusher").position().y, 0.6f, 1e-4f) << "nothing moves a kinematic body";
  EXPECT_GT(s.at("Box").position().x, 6.0f) << "pushed ahead";
  EXPECT_EQ(s.events, (Events{"Pusher collide Box", "Pusher enter Zone"}));
}

TEST(PhysicsDrag, DragLimitsFallingSpeedAndIsReadEveryStep) {
  test::PhysicsScene s;
  ASSERT_TRUE(s.open(R"({"objects":[{"name":"Box","position":[0,500,0],"collider":{"size":[1,1,1]},
                                     "body":{"mass":1,"drag":2}}]})"));
  s.seconds(4);
  // v <- v / (1 + drag * dt) each step: terminal speed g / drag.
  EXPECT_NEAR(s.at("Box").get<Body>()->velocity.y, -9.81f / 2, 0.1f);
  s.at("Box").get<Body>()->setDrag(10);
  s.seconds(2);
  EXPECT_NEAR(s.at("Box").get<Body>()->velocity.y, -9.81f / 10, 0.05f);
}


// Two levels on one floor, the second hidden, as the driving scene holds its levels.
constexpr const char* kTwoLevels = R"({"objects":[
  {"name":"Floor","position":[0,-0.5,0],"collider":{"size":[80,1,40]}},
  {"name":"Post","position":[0,0.5,15],"collider":{"size":[1,1,1]},"scripts":[{"type":"Contacts"}]},
  {"name":"Levels","children":[
    {"name":"One","children":[
      {"name":"Gate","children":[
        {"name":"Zone","position":[-20,1,0],"collider":{"size":[6,2,6],"trigger":true},"scripts":[{"type":"Contacts"}]}]},
      {"name":"A","position":[-20,3.5,0],"collider":{"size":[1,1,1]},"body":{"mass":5},"scripts":[{"type":"Contacts"}]}]},
    {"name":"Two","shown":false,"children":[
      {"name":"Zone","position":[20,1,0],"collider":{"size":[6,2,6],"trigger":true},"scripts":[{"type":"Contacts"}]},
      {"name":"B","position":[20,3.5,0],"collider":{"size":[1,1,1]},"body":{"mass":5},"scripts":[{"type":"Contacts"}]}]}]}]})";

TEST(HiddenLevels, TakeNoPartInTheStepAndComeBackWhenShown) {
  test::PhysicsScene s;
  ASSERT_TRUE(s.open(kTwoLevels));
  auto take = [&] {
    Events e;
    e.swap(s.events);
    return e;
  };
  s.seconds(2);
  EXPECT_EQ(take(), (Events{"Zone enter A", "A enter Zone", "A collide Floor"}));
  EXPECT_EQ(s.physics.collidersInStep(), 4u) << "the floor, the post and level one's zone and box";
  EXPECT_FLOAT_EQ(s.at("Levels/Two/B").position().y, 3.5f) << "a hidden level's box does not fall";

  // Level two played: level one's colliders leave the step silently, level two's come in.
  s.at("Levels/One").hide();
  s.at("Levels/Two").show();
  s.seconds(2);
  EXPECT_EQ(take(), (Events{"Zone enter B", "B enter Zone", "B collide Floor"}));
  EXPECT_EQ(s.physics.collidersInStep(), 4u);
  EXPECT_NEAR(s.at("Levels/Two/B").position().y, 0.5f, 0.05f);

  // A level shown again touches afresh; a box hidden inside a shown level stays out.
  s.at("Levels/Two/B").hide();
  s.at("Levels/One").show();
  s.seconds(1);
  EXPECT_EQ(take(), (Events{"A collide Floor", "Zone enter A", "A enter Zone"}));
  EXPECT_EQ(s.physics.collidersInStep(), 5u) << "both zones, A, the floor and the post";
  s.at("Levels/Two/B").show();
  s.seconds(1);
  EXPECT_EQ(take(), (Events{"B collide Floor", "Zone enter B", "B enter Zone"}));
  EXPECT_EQ(s.physics.collidersInStep(), 6u);
}

TEST(HiddenLevels, StaticThingsGoWhereTheGameMovesThemOrTheirParents) {
  test::PhysicsScene s;
  ASSERT_TRUE(s.open(kTwoLevels));
  s.seconds(2);
  s.events.clear();
  // The zone's parent is moved; the zone, static and untouched itself, leaves the resting box.
  s.at("Levels/One/Gate").setPosition({0, 0, 10});
  s.frames(2);
  EXPECT_EQ(s.events, (Events{"Zone exit A", "A exit Zone"}));
  s.events.clear();
  // A static post put against the box, which has gone to sleep, touches it.
  s.at("Post").setPosition({-20, 0.5f, 0.9f});
  s.frames(2);
  EXPECT_EQ(s.events, (Events{"Post collide A", "A collide Post"}));
}

}  // namespace
}  // namespace kovel
