// The cases that deadlock junctions and roundabouts, driven on the real physics in free drive's
// town: cars arriving at a junction at once from every way in, each crossing another's path; a
// queue reaching back into a junction from a road that has no room, while the cross traffic
// must still get through; and the roundabout full, cars coming onto it from every arm at once
// with their ways off queued. No car may stand 30 s, none may touch another. And a car jammed
// where the player sees it backs off and tries again. And the player's car run into a traffic
// car, which costs health as free drive's rules say.
#include <gtest/gtest.h>

#include <algorithm>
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
const Vec3 kOutOfTheWay(-300, 0.63f, -300);

struct Placed {
  Route route;
  float short_;  // m short of the end of its first lane
};

struct DeadlockCase {
  const char* what;
  std::vector<Placed> cars;  // each must get through
  Vec3 playerAt = kOutOfTheWay;
  float playerYaw = 0;
  double playerLeavesAt = 0;        // s: where the player's car stood until then, it goes (0: it stays)
  const char* keepClear = nullptr;  // a junction no car may stand in
  double seconds = 50;
  int keepsGoing = -1;  // a car with the way that keeps its pace (4 m/s) for the others once going,
  float keepsGoingFor = 0;  // for its first metres
};

void PrintTo(const DeadlockCase& c, std::ostream* os) { *os << c.what; }

bool putOnLanes(Traffic& t, std::size_t car, const Placed& p) {
  for (auto& l : t.graph().lanes)
    if (l.name == p.route.front()) return t.place(car, p.route, l.length() - p.short_);
  return false;
}

class Deadlocks : public testing::TestWithParam<DeadlockCase> {
 protected:
  void drive(const DeadlockCase& k, bool left);
};

// Driven on the right, and on the left: the town mirrored, its lanes by the same names, the
// roundabout driven the other way round.
TEST_P(Deadlocks, EveryCarGetsThroughWithoutStandingOrTouchingAnother) {
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "on the left" : "on the right");
    drive(GetParam(), left);
  }
}

void Deadlocks::drive(const DeadlockCase& k, bool left) {
  FreeDrive run;
  std::string error;
  ASSERT_TRUE(run.session.command(std::string("set DriveOnLeft int ") + (left ? "1" : "0"), error)) << error;
  ASSERT_TRUE(run.open(0));
  run.session.frames(2);
  Object& player = *run.session.world().find("PlayerCar");
  const Vec3 out(left ? -kOutOfTheWay.x : kOutOfTheWay.x, kOutOfTheWay.y, kOutOfTheWay.z);
  player.setPosition(left ? Vec3(-k.playerAt.x, k.playerAt.y, k.playerAt.z) : k.playerAt);
  player.setRotation(glm::angleAxis(glm::radians(left ? -k.playerYaw : k.playerYaw), Vec3(0, 1, 0)));
  Traffic& t = run.traffic();
  for (std::size_t i = 0; i < k.cars.size(); ++i) ASSERT_TRUE(putOnLanes(t, i, k.cars[i])) << i;
  const RoadGraph::Junction* clear = nullptr;
  for (auto& j : t.graph().junctions)
    if (k.keepClear && j.name == k.keepClear) clear = &j;
  ASSERT_EQ(clear != nullptr, k.keepClear != nullptr);
  std::vector<double> standingInside(k.cars.size(), 0);
  float slowest = 1e9f;
  for (int f = 0; f < k.seconds / FreeDrive::kStep; ++f) {
    if (k.keepsGoing >= 0 && f * FreeDrive::kStep > 5 && t.metres(std::size_t(k.keepsGoing)) < k.keepsGoingFor)
      slowest = std::min(slowest, glm::length(run.car(k.keepsGoing).get<Body>()->velocity));
    if (k.playerLeavesAt > 0 && f == int(k.playerLeavesAt / FreeDrive::kStep)) player.setPosition(out);
    run.session.frames(1);
    for (std::size_t i = 0; clear && i < k.cars.size(); ++i) {
      Object& c = run.car(int(i));
      bool inside = c.shown() && clear->contains({c.position().x, c.position().z});
      bool standing = glm::length(c.get<Body>()->velocity) < 0.3f;
      standingInside[i] = inside && standing ? standingInside[i] + FreeDrive::kStep : 0;
      ASSERT_LT(standingInside[i], 3.0) << k.what << ": Car" << i << " stands in the junction";
    }
  }
  const Traffic::Counts n = t.counts();
  for (std::size_t i = 0; i < k.cars.size(); ++i)
    EXPECT_GT(t.metres(i), 50) << k.what << ": the car from " << k.cars[i].route[0] << " did not get through";
  if (k.keepsGoing >= 0) {
    EXPECT_GT(slowest, 4.0f) << k.what << ": the car with the way slowed down";
  }
  EXPECT_EQ(n.trafficHits, 0) << k.what;
  EXPECT_EQ(n.jams, 0) << k.what;
  EXPECT_EQ(n.redRun, 0) << k.what;
  EXPECT_EQ(n.stopRun, 0) << k.what;
  EXPECT_EQ(n.playerStandingHits, 0) << k.what;
}

// The roundabout's ways on, by the arm they come from: its west arm (from the crossroads), its
// south and its north arm; and the ways off. Round the ring from the west: the south, the east
// (no arm), the north.
const Route kFromWestToNorth = {"Road11E", "Ring21InE", "Ring21ToOutS", "Ring21ToInN", "Ring21ToOutN", "Ring21OutN", "Road21N"};
const Route kFromSouthToWest = {"Road20N", "Ring21InN", "Ring21ToOutN", "Ring21ToInS", "Ring21ToOutW", "Ring21OutW", "Road21W"};
const Route kFromNorthToSouth = {"Road22S", "Ring21InS", "Ring21ToOutW", "Ring21ToInE", "Ring21ToOutS", "Ring21OutS", "Road21S"};
const Route kFromSouthToNorth = {"Road20N", "Ring21InN", "Ring21ToOutN", "Ring21OutN", "Road21N"};
const Route kFromNorthToWest = {"Road22S", "Ring21InS", "Ring21ToOutW", "Ring21OutW", "Road21W"};
const Route kFromWestToWest = {"Road11E", "Ring21InE", "Ring21ToOutS", "Ring21ToInN", "Ring21ToOutN", "Ring21ToInS",
                               "Ring21ToOutW", "Ring21OutW", "Road21W"};

INSTANTIATE_TEST_SUITE_P(
    JunctionsAndTheRoundabout, Deadlocks,
    testing::Values(
        // The middle crossroads: lights from the south and the east, give-way signs from the
        // west and the north.
        DeadlockCase{"four at the crossroads, straight on",
                     {{{"Road01E", "Tile11EE", "Road11E"}, 18}, {{"Road21W", "Tile11WW", "Road11W"}, 18},
                      {{"Road10N", "Tile11NN", "Road11N"}, 18}, {{"Road12S", "Tile11SS", "Road11S"}, 18}}},
        DeadlockCase{"four at the crossroads, each turning left across the one opposite",
                     {{{"Road01E", "Tile11EN", "Road11N"}, 18}, {{"Road21W", "Tile11WS", "Road11S"}, 18},
                      {{"Road10N", "Tile11NW", "Road11W"}, 18}, {{"Road12S", "Tile11SE", "Road11E"}, 18}}},
        // The T at the south: the through road has the way, its stem gives way.
        DeadlockCase{"three at a T, each turning across another",
                     {{{"Road00E", "Tile10EN", "Road10N"}, 18}, {{"Road20W", "Tile10WN", "Road10N"}, 18},
                      {{"Road11S", "Tile10SE", "Road10E"}, 18}}},
        // The player's car parked on the road east of the crossroads for 25 s: the cars going
        // that way queue behind it, back towards the junction; none may stand in the junction,
        // and the cars crossing it must get through.
        DeadlockCase{"a queue back to the crossroads",
                     {{{"Road01E", "Tile11EE", "Road11E"}, 10}, {{"Road01E", "Tile11EE", "Road11E"}, 19},
                      {{"Road01E", "Tile11EE", "Road11E"}, 28}, {{"Road01E", "Tile11EE", "Road11E"}, 37},
                      {{"Road10N", "Tile11NN", "Road11N"}, 30}, {{"Road12S", "Tile11SS", "Road11S"}, 25}},
                     Vec3(25, 0.63f, -2), 90, 25, "Tile11", 60},
        // A car coming onto the ring as one on it comes round to where it joins: the one on the
        // ring goes on at its pace, the other waits for it.
        DeadlockCase{"onto the roundabout as a car on it comes round",
                     {{{"Ring21ToOutN", "Ring21ToInS", "Ring21ToOutW", "Ring21OutW", "Road21W"}, 24},
                      {kFromNorthToWest, 18}},
                     kOutOfTheWay, 0, 0, nullptr, 40, 0, 35},
        // Onto the ring from every arm at once, each going past the others' ways on.
        DeadlockCase{"three onto the roundabout at once, each going past the others",
                     {{kFromWestToNorth, 18}, {kFromSouthToWest, 18}, {kFromNorthToSouth, 18}}},
        // The roundabout full: two onto it from every arm at once, their ways off queued (the
        // way west by the crossroads' light, with two cars already waiting there; the way north
        // by the player's car, parked for 20 s).
        DeadlockCase{"the roundabout full, its ways off queued",
                     {{kFromWestToNorth, 12}, {kFromWestToWest, 20}, {kFromSouthToWest, 12}, {kFromSouthToNorth, 20},
                      {kFromNorthToWest, 12}, {kFromNorthToSouth, 20}, {{"Road21W", "Tile11WW", "Road11W"}, 4},
                      {{"Road21W", "Tile11WS", "Road11S"}, 11}},
                     Vec3(68, 0.63f, 34), 0, 20, nullptr, 70},
        // A queue reaching back to the roundabout's way west (behind the player's car, parked
        // short of the crossroads for 18 s), and three cars coming round the ring to leave by it:
        // none goes onto the ring until there is room past its way off.
        DeadlockCase{"off the roundabout into a queue, one behind the other",
                     {{{"Road21W", "Tile11WW", "Road11W"}, 14}, {{"Road21W", "Tile11WW", "Road11W"}, 21.5f},
                      {{"Road21W", "Tile11WW", "Road11W"}, 29}, {{"Road21W", "Tile11WW", "Road11W"}, 36.5f},
                      {kFromSouthToWest, 14}, {kFromNorthToWest, 10}, {kFromSouthToWest, 24}},
                     Vec3(14, 0.63f, 2), 270, 18, nullptr, 100}),
    [](const testing::TestParamInfo<DeadlockCase>& i) { return "Case" + std::to_string(i.index); });

// A car standing behind the player's car parked in its lane, in the player's sight: after 30 s
// it is a jam, and as it cannot be taken away it backs off a few metres, where the road behind
// it is clear, and tries again; a queue of two backs off from its end, never touching. Once the
// player's car has moved over into the other lane, still in sight, every car drives on and no
// jam is left.
TEST(TrafficJam, AJamInThePlayersSightBacksOffAndTriesAgain) {
  for (int queue : {1, 2}) {
    FreeDrive run;
    ASSERT_TRUE(run.open(0));
    run.session.frames(2);
    Object& player = *run.session.world().find("PlayerCar");
    player.setPosition(Vec3(40, 0.63f, -2));  // on the road east of the crossroads, going east
    player.setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    Traffic& t = run.traffic();
    for (int i = 0; i < queue; ++i) ASSERT_TRUE(t.place(i, {"Road11E"}, 22 - 8 * i));
    std::vector<float> furthest(queue, -1e9f), backed(queue, 0);
    float closest = 1e9f;
    for (int f = 0; f < 75 / FreeDrive::kStep; ++f) {
      if (f == int(55 / FreeDrive::kStep)) {  // over into the other lane, facing its way
        player.setPosition(Vec3(40, 0.63f, 2));
        player.setRotation(glm::angleAxis(glm::radians(270.0f), Vec3(0, 1, 0)));
      }
      run.session.frames(1);
      for (int i = 0; i < queue; ++i) {
        float x = run.car(i).position().x;
        furthest[i] = std::max(furthest[i], x);
        backed[i] = std::max(backed[i], furthest[i] - x);
      }
      if (queue == 2) closest = std::min(closest, glm::length(run.car(0).position() - run.car(1).position()));
    }
    EXPECT_NE(std::find_if(run.trace.begin(), run.trace.end(),
                           [](const std::string& l) { return l.find(" jam Car") != std::string::npos; }),
              run.trace.end())
        << queue << ": the jam is in the trace";
    EXPECT_GT(backed[queue - 1], 2.5f) << queue << ": the car at the end of the queue backs off";
    if (queue == 2) {
      EXPECT_GT(closest, 5.0f) << "the cars never come close";
    }
    for (int i = 0; i < queue; ++i) EXPECT_GT(t.metres(i), 40) << queue << ": Car" << i << " drives on";
    const Traffic::Counts n = t.counts();
    EXPECT_EQ(n.unresolved, 0) << queue;
    EXPECT_EQ(n.trafficHits, 0) << queue;
    EXPECT_EQ(n.playerStandingHits, 0) << queue;
  }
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
  ASSERT_TRUE(run.pressEngine());
  std::string error;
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
