// The arithmetic of the driving scene's guidance: targets passed in order, the radar dot, the
// road's footprint, when the way back is offered, and the speed readout.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/Guidance.h"

namespace kovel {
namespace {

// Three targets 50 m apart along +Z.
const std::vector<Vec3> kTargets = {{0, 0.6f, 50}, {0, 0.6f, 100}, {0, 0.6f, 150}};

// A target counts within 5 m measured over the ground: 4 m to the side passes, 8 m to the side or
// 6 m short does not. Reaching a later target also counts those before it, so arriving at the
// second with none passed gives 2.
TEST(Guidance, TargetsArePassedInOrderAndNeverTakenBack) {
  struct {
    const char* what;
    // The count so far goes in and the new count comes out. It never falls, which is why returning
    // to the first target still gives 2.
    std::size_t passed;
    Vec3 car;
    std::size_t expected;
  } const cases[] = {
      {"short of the first", 0, {0, 0.6f, 44}, 0},
      {"at the first, in the other lane", 0, {-4, 0.6f, 50}, 1},
      {"at the first, 3 m up in the air counts on the ground", 0, {0, 3.6f, 50}, 1},
      {"beside the first, off the road", 0, {8, 0.6f, 50}, 0},
      {"at the second, the first missed", 0, {0, 0.6f, 100}, 2},
      {"back at the first after the second", 2, {0, 0.6f, 50}, 2},
      {"at the last", 2, {1, 0.6f, 151}, 3},
      {"all passed", 3, {0, 0.6f, 0}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(targetsPassed(kTargets, c.passed, c.car, 5.0f), c.expected) << c.what;
  EXPECT_EQ(targetsPassed({}, 0, {0, 0, 0}, 5.0f), 0u) << "a level with no targets";
}

// The offset from car to target is split into parts along the car's right and its forward
// direction. Facing +X, the right is -Z, so a target 30 m along +Z reads (-30, 0).
TEST(Guidance, TheRadarDotIsHeadingUpAndHeldOnItsEdge) {
  const Vec3 north{0, 0, 1}, east{1, 0, 0};
  struct {
    const char* what;
    Vec3 car, forward, target;
    Vec2 expected;  // pixels right of and above the centre, 1 px a metre, edge 60
  } const cases[] = {
      {"ahead", {0, 0, 0}, north, {0, 0, 30}, {0, 30}},
      {"to the right (+X facing +Z)", {0, 0, 0}, north, {20, 0, 0}, {20, 0}},
      {"behind on the left", {5, 0, 5}, north, {-5, 0, -15}, {-10, -20}},
      {"facing +X, +Z is on the left", {0, 0, 0}, east, {0, 0, 30}, {-30, 0}},
      {"height does not count", {0, 0, 0}, north, {0, 40, 30}, {0, 30}},
      {"far ahead and right: on the edge, same direction", {0, 0, 0}, north, {60, 0, 120}, {30, 60}},
      {"forward tilted up still reads as ahead", {0, 0, 0}, {0, 0.5f, 1}, {0, 0, 30}, {0, 30}},
  };
  for (const auto& c : cases) {
    // The edge is square: an offset of (60, 120) is halved to (30, 60), so its larger part meets
    // 60 and the direction is kept. A round edge would give about (27, 54).
    Vec2 s = radarSpot(c.car, c.forward, c.target, 1.0f, 60.0f);
    EXPECT_NEAR(s.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(s.y, c.expected.y, 1e-3) << c.what;
  }
}

// The sizes are half extents and the 0.5 m verge widens them. The 8 m road therefore reaches 4.5 m
// from its centre line, taking 4.4 and refusing 4.6, and ends at 20.5 m, short of 21.
TEST(Guidance, OnTheRoadIsInsideATileOrDiscWithItsVerge) {
  // With the quarter turn, a point must be brought into the piece's own axes first: (18, 101) is
  // 18 m along and 1 m across, while (0, 105) is 5 m across and so outside.
  const Quat quarter = glm::angleAxis(glm::radians(90.0f), Vec3{0, 1, 0});
  // An 8 m wide road 40 m long along +Z at the origin; the same turned to run along X at z 100;
  // a disc of radius 10 at (50, 0, 50).
  const std::vector<RoadPiece> pieces = {{{0, 0, 0}, Quat{1, 0, 0, 0}, {4, 20}, false},
                                         {{0, 0, 100}, quarter, {4, 20}, false},
                                         {{50, 0, 50}, Quat{1, 0, 0, 0}, {10, 10}, true}};
  // The disc is judged by distance from its centre. An offset of (7, 7) is 9.9 m and inside 10.5,
  // while (9, 9) is 12.7 m and outside, though each part alone is below 10.
  struct {
    const char* what;
    Vec3 point;
    bool expected;
  } const cases[] = {
      {"on the centre line", {0, 0.6f, 10}, true},
      {"on the verge", {4.4f, 0.6f, 10}, true},
      {"past the verge", {4.6f, 0.6f, 10}, false},
      {"past the road's end", {0, 0.6f, 21}, false},
      {"along the turned road", {18, 0.6f, 101}, true},
      {"across the turned road", {0, 0.6f, 105}, false},
      {"in the disc", {57, 0.6f, 57}, true},
      {"in the disc's bounding square only", {59, 0.6f, 59}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(onRoad(pieces, c.point, 0.5f), c.expected) << c.what;
  EXPECT_FALSE(onRoad({}, {0, 0, 0}, 0.5f)) << "no road at all";
}

TEST(Guidance, TheWayBackIsOfferedAfterFiveSecondsWithoutABreak) {
  // Each row: seconds of frames (0.1 s each) with the car off the road or stuck, then whether the
  // way back is offered.
  struct Stretch {
    double seconds;
    bool offRoad, stuck;
    bool standing = false;  // on the road with the pedals let go
  };
  struct {
    const char* what;
    std::vector<Stretch> stretches;
    bool offered;
  } const cases[] = {
      {"on the road and moving", {{10, false, false}}, false},
      {"off the road 4.9 s", {{4.9, true, false}}, false},
      {"off the road 5 s", {{5.0, true, false}}, true},
      {"stuck 5 s", {{5.0, false, true}}, true},
      {"off the road, then stuck on its edge", {{3, true, false}, {2, false, true}}, true},
      {"off 4 s, back on the road a moment, off 4 s", {{4, true, false}, {0.1, false, false}, {4, true, false}}, false},
      {"offered, then back on the road", {{6, true, false}, {0.1, false, false}}, false},
      // The driver lets go of the pedal to ask for the way back.
      {"stuck 5 s, then standing with the pedal let go", {{5, false, true}, {1, false, false, true}}, true},
      {"stuck 3 s, standing, stuck 2 s", {{3, false, true}, {1, false, false, true}, {2, false, true}}, true},
      {"stuck 3 s, then moving on the road", {{3, false, true}, {0.1, false, false}, {2, false, true}}, false},
  };
  for (const auto& c : cases) {
    WayBackWatch watch(5.0f);
    bool offered = false;
    for (const Stretch& s : c.stretches)
      for (long i = std::lround(s.seconds / 0.1); i > 0; --i)
        offered = watch.update(0.1f, s.offRoad, s.stuck, s.stuck || s.standing);
    EXPECT_EQ(offered, c.offered) << c.what;
  }
}

// The throttle's sign does not matter, so full reverse at 0.3 m/s is stuck too. The rows hold the
// limits between 0.1 and 0.2 of throttle and between 0.49 and 2 m/s.
TEST(Guidance, StuckIsAskingForPowerAndNotMoving) {
  struct {
    float speed, throttle;
    bool expected;
  } const cases[] = {{0, 1, true},      {0.3f, -1, true},  {0.3f, 0.1f, false}, {0, 0, false},
                     {2.0f, 1, false}, {0.49f, 0.2f, true}};
  for (const auto& c : cases)
    EXPECT_EQ(stuck(c.speed, c.throttle), c.expected) << "speed " << c.speed << ", throttle " << c.throttle;
}

TEST(Guidance, TheSpeedReadsInWholeKilometresOrMilesAnHour) {
  struct {
    float metresPerSecond;
    bool mph;
    const char* expected;
  } const cases[] = {{0, false, "0 km/h"},        {13.8889f, false, "50 km/h"}, {-5, false, "18 km/h"},
                     {0.13f, false, "0 km/h"},    {0.14f, false, "1 km/h"},     {13.4112f, true, "30 mph"},
                     {22, true, "49 mph"}};
  for (const auto& c : cases) EXPECT_EQ(speedReadout(c.metresPerSecond, c.mph), c.expected) << c.metresPerSecond;
}

// Where along its route the car is: followed from frame to frame, round a loop's end onto its
// start, not jumping where the route comes back beside itself, held while the car is away from
// it and found again ahead once it is back on it.
TEST(Guidance, TheCarIsFollowedAlongItsRoute) {
  // A square loop of 40 m sides, and an out-and-back route whose way back runs 4 m beside it.
  const RouteLine loop({{0, 0}, {0, 40}, {40, 40}, {40, 0}, {0, 0}});
  const RouteLine hairpin({{0, 0}, {0, 50}, {4, 54}, {8, 50}, {8, 0}});
  struct {
    const char* what;
    const RouteLine& route;
    float was;
    Vec2 car;
    float expected;
  } const cases[] = {
      {"on along a straight", loop, 10, {0.5f, 12}, 12},
      {"round the loop's end onto its start", loop, 158, {0.5f, 2}, 2},
      {"a little back", loop, 20, {0, 15}, 15},
      {"beside the way back, still on the way out", hairpin, 30, {2.5f, 32}, 32},
      {"away from the route: where it left it", loop, 20, {10, 20}, 20},
      {"back on the route further ahead", loop, 20, {40, 20}, 100},
      {"back on the route behind: where it left it", hairpin, 100, {0, 10}, 100},
  };
  for (const auto& c : cases) EXPECT_NEAR(followRoute(c.route, c.was, c.car), c.expected, 0.01f) << c.what;
  Vec2 dir;
  EXPECT_NEAR(glm::length(loop.at(-5, &dir) - Vec2(5, 0)), 0, 1e-4f) << "5 m before the loop's start";
  EXPECT_NEAR(glm::length(dir - Vec2(-1, 0)), 0, 1e-4f);
}

}  // namespace
}  // namespace kovel
