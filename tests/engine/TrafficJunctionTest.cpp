// The cases that deadlock junctions, driven on the real physics in free drive's town with the
// player's car out of the way or parked: cars arriving at a junction at once from every way in,
// each crossing another's path; and a queue reaching back into a junction from a road that has
// no room, while the cross traffic must still get through. And the player's car run into a
// traffic car, which costs health as free drive's rules say.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "driving/FreeMode.h"
#include "engine/FreeDriveRun.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

using Route = std::vector<std::string>;
constexpr float kRoadLane = 52;  // m: the length of a road's lane between two junctions

struct ArrivingCase {
  const char* what;
  std::vector<Route> cars;  // each from its way in, the same distance short of the junction
};

void PrintTo(const ArrivingCase& c, std::ostream* os) { *os << c.what; }

class ArrivingAtOnce : public testing::TestWithParam<ArrivingCase> {};

TEST_P(ArrivingAtOnce, EveryCarGetsThroughWithoutTouchingAnother) {
  const ArrivingCase& k = GetParam();
  FreeDrive run;
  ASSERT_TRUE(run.open(0));
  run.session.frames(2);
  run.session.world().find("PlayerCar")->setPosition(Vec3(-300, 0.63f, -300));
  for (std::size_t i = 0; i < k.cars.size(); ++i) ASSERT_TRUE(run.traffic().place(i, k.cars[i], kRoadLane - 18)) << i;
  run.session.frames(static_cast<long long>(50 / FreeDrive::kStep));
  const Traffic::Counts n = run.traffic().counts();
  for (std::size_t i = 0; i < k.cars.size(); ++i)
    EXPECT_GT(run.traffic().metres(i), 50) << k.what << ": the car from " << k.cars[i][0] << " did not get through";
  EXPECT_EQ(n.trafficHits, 0) << k.what;
  EXPECT_EQ(n.jams, 0) << k.what;
  EXPECT_EQ(n.redRun, 0) << k.what;
  EXPECT_EQ(n.stopRun, 0) << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    Junctions, ArrivingAtOnce,
    testing::Values(
        // The middle crossroads: lights from the south and the east, give-way signs from the
        // west and the north.
        ArrivingCase{"four at the crossroads, straight on",
                     {{"Road01E", "Tile11EE", "Road11E"}, {"Road21W", "Tile11WW", "Road11W"},
                      {"Road10N", "Tile11NN", "Road11N"}, {"Road12S", "Tile11SS", "Road11S"}}},
        ArrivingCase{"four at the crossroads, each turning left across the one opposite",
                     {{"Road01E", "Tile11EN", "Road11N"}, {"Road21W", "Tile11WS", "Road11S"},
                      {"Road10N", "Tile11NW", "Road11W"}, {"Road12S", "Tile11SE", "Road11E"}}},
        // The T at the south: the through road has the way, its stem gives way.
        ArrivingCase{"three at a T, each turning across another",
                     {{"Road00E", "Tile10EN", "Road10N"}, {"Road20W", "Tile10WN", "Road10N"},
                      {"Road11S", "Tile10SE", "Road10E"}}}),
    [](const testing::TestParamInfo<ArrivingCase>& i) { return "Case" + std::to_string(i.index); });

// The player's car parked on the road east of the crossroads: the cars going that way queue
// behind it, back towards the junction; none may stand in the junction, and the cars crossing it
// must get through.
TEST(TrafficQueue, AQueueBackToAJunctionLeavesTheJunctionClear) {
  FreeDrive run;
  ASSERT_TRUE(run.open(0));
  run.session.frames(2);
  Object& player = *run.session.world().find("PlayerCar");
  player.setPosition(Vec3(25, 0.63f, -2));
  player.setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  Traffic& t = run.traffic();
  const Route east = {"Road01E", "Tile11EE", "Road11E"};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(t.place(i, east, kRoadLane - 10 - 9 * i));
  ASSERT_TRUE(t.place(4, {"Road10N", "Tile11NN", "Road11N"}, kRoadLane - 30));
  ASSERT_TRUE(t.place(5, {"Road12S", "Tile11SS", "Road11S"}, kRoadLane - 25));
  const RoadGraph::Junction* crossroads = nullptr;
  for (auto& j : t.graph().junctions)
    if (j.name == "Tile11") crossroads = &j;
  ASSERT_TRUE(crossroads);
  std::vector<double> standingInside(6, 0);
  for (int f = 0; f < 60 / FreeDrive::kStep; ++f) {
    run.session.frames(1);
    for (int i = 0; i < 6; ++i) {
      Object& c = run.car(i);
      bool inside = c.shown() && crossroads->contains({c.position().x, c.position().z});
      bool standing = glm::length(c.get<Body>()->velocity) < 0.3f;
      standingInside[i] = inside && standing ? standingInside[i] + FreeDrive::kStep : 0;
      EXPECT_LT(standingInside[i], 3.0) << "Car" << i << " stands in the junction";
      if (standingInside[i] >= 3.0) return;
    }
  }
  EXPECT_GT(t.metres(4), 50) << "the cross traffic from the south gets through";
  EXPECT_GT(t.metres(5), 50) << "the cross traffic from the north gets through";
  EXPECT_EQ(t.counts().trafficHits, 0);
  EXPECT_EQ(t.counts().playerStandingHits, 0) << "the parked car is not hit";
}

}  // namespace
}  // namespace kovel

namespace kovel {
namespace {

// The player's car driven into the back of a traffic car waiting at the stop line: the contact
// costs half of free drive's health, as touching any traffic car does.
TEST(TrafficContact, RunningIntoATrafficCarCostsFreeDrivesHealth) {
  FreeDrive run;
  ASSERT_TRUE(run.open(0));
  std::string button, error;
  for (int i = 0; i < 20 * 60 && (button = shownEngineButton(run.session.world())).empty(); ++i) run.session.frames(1);
  ASSERT_TRUE(run.session.command("press " + button, error)) << error;
  Object& player = *run.session.world().find("PlayerCar");
  Image& health = *player.get<FreeMode>()->helthImage;
  const float full = health.fill();
  ASSERT_TRUE(run.traffic().place(0, {"Road00N"}, 36));  // ahead of the player, in its lane
  ASSERT_TRUE(run.session.command("drive 1 0 0", error)) << error;
  for (int f = 0; f < 12 / FreeDrive::kStep && health.fill() == full; ++f) run.session.frames(1);
  EXPECT_FLOAT_EQ(health.fill(), full - 0.5f) << "the player's car is at (" << player.position().x << ", "
                                               << player.position().z << ")";
}

}  // namespace
}  // namespace kovel
