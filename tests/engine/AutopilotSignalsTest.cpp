// The autopilot signals its turns, as a careful driver does: through the middle of each turn the
// player's car shows that way's indicators, cancelled by the car once the turn is over; round a
// roundabout only its way off is signalled. On the real physics, headless, on both sides of the
// road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driving/Guidance.h"
#include "driving/RoadGuide.h"
#include "engine/FreeDriveRun.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

// Where along a lesson's route to look at the stalk, and what it should show there (driven on
// the right; mirrored on the left).
struct Look {
  float at;
  Signal way;
};
struct Lesson {
  const char* what;
  int level;
  std::vector<Look> looks;
};

Signal mirrored(Signal s) { return s == Signal::Left ? Signal::Right : s == Signal::Right ? Signal::Left : s; }

TEST(AutopilotSignals, EachTurnIsSignalledAndCancelledAfter) {
  const Lesson lessons[] = {
      {"lesson 1: left, then right", 0, {{68, Signal::Left}, {91, Signal::Off}, {154, Signal::Right}, {173, Signal::Off}}},
      // Onto the roundabout and round its ring with no signal; off it with one.
      {"lesson 8: the roundabout", 7, {{50, Signal::Off}, {110, Signal::Off}, {161, Signal::Right}, {180, Signal::Off}}},
  };
  for (const Lesson& lesson : lessons)
    for (bool left : {false, true}) {
      SCOPED_TRACE(std::string(lesson.what) + (left ? ", driving on the left" : ", driving on the right"));
      PhysicsRun run;
      std::string error;
      ASSERT_TRUE(run.session.command(std::string("set DriveOnLeft int ") + (left ? "1" : "0"), error)) << error;
      ASSERT_TRUE(run.session.open(scenes::kGameplay, lesson.level));
      std::string button;
      for (int i = 0; i < 60 * 60 && (button = shownEngineButton(run.session.world())).empty(); ++i) run.session.frames(1);
      ASSERT_FALSE(button.empty()) << "no START ENGINE";
      ASSERT_TRUE(run.session.command("press " + button, error)) << error;
      ASSERT_TRUE(run.session.command("autopilot on", error)) << error;
      Object& car = *run.session.world().find("PlayerCar");
      const auto* cc = car.get<CarController>();
      const auto* guide = car.get<RoadGuide>();
      ASSERT_TRUE(cc && guide);
      std::vector<Signal> seen(lesson.looks.size(), Signal{-1});
      for (int frame = 0; frame < 180 * 60 && !cc->over(); ++frame) {
        run.session.frames(1);
        for (std::size_t i = 0; i < lesson.looks.size(); ++i)
          if (std::abs(guide->alongRoute() - lesson.looks[i].at) < 1) seen[i] = cc->indicators.signal();
      }
      EXPECT_TRUE(cc->over() && !cc->failed()) << "the lesson was not finished; " << guide->alongRoute() << " m along";
      for (std::size_t i = 0; i < lesson.looks.size(); ++i) {
        const Signal want = left ? mirrored(lesson.looks[i].way) : lesson.looks[i].way;
        EXPECT_EQ(seen[i], want) << lesson.looks[i].at << " m along";
      }
    }
}

TEST(RouteTurns, CornersCountAndBendsAndLaneChangesDoNot) {
  struct Case {
    const char* what;
    std::vector<Vec2> route;
    std::vector<Signal> ways;
  };
  // +Z forward, +X to the right.
  const Case cases[] = {
      {"a corner to the right", {{0, 0}, {0, 20}, {2, 24}, {6, 26}, {30, 26}}, {Signal::Right}},
      {"a corner to the left", {{0, 0}, {0, 20}, {-2, 24}, {-6, 26}, {-30, 26}}, {Signal::Left}},
      {"a gentle bend", {{0, 0}, {0, 20}, {3, 40}, {8, 60}}, {}},
      {"a lane change", {{0, 0}, {0, 20}, {4, 30}, {4, 50}}, {}},
      {"left, then right further on", {{0, 0}, {0, 20}, {-20, 20}, {-20, 60}}, {Signal::Left, Signal::Right}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Signal> ways;
    for (const RouteTurn& t : routeTurns(c.route)) ways.push_back(t.way);
    EXPECT_EQ(ways, c.ways);
  }
}

// A route drawn as a driver steers: straight legs and arcs, turning right by positive degrees.
struct Turtle {
  std::vector<Vec2> points{{0, 0}};
  float heading = 0;  // radians, growing to the right
  Turtle& ahead(float metres) {
    points.push_back(points.back() + metres * Vec2(std::sin(heading), std::cos(heading)));
    return *this;
  }
  Turtle& arc(float degrees, float radius) {
    const int steps = std::max(2, static_cast<int>(std::abs(degrees) / 10));
    const float turn = degrees / steps * 3.14159265f / 180;
    for (int i = 0; i < steps; ++i) {
      heading += turn / 2;
      ahead(std::abs(turn) * radius);
      heading += turn / 2;
    }
    return *this;
  }
};

TEST(RouteTurns, RoundARoundaboutOnlyTheWayOffIsSignalled) {
  // Onto the ring to the right, three quarters round it to the left, off it to the right, and a
  // corner to the left further on.
  const std::vector<Vec2> route = Turtle().ahead(40).arc(60, 6).arc(-270, 12).arc(60, 6).ahead(40).arc(-90, 8).ahead(30).points;
  const std::vector<SignalledTurn> turns = signalledTurns(route);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].turn.way, Signal::Right);
  EXPECT_TRUE(turns[0].exit);
  EXPECT_EQ(turns[1].turn.way, Signal::Left);
  EXPECT_FALSE(turns[1].exit);
}

}  // namespace
}  // namespace kovel
