// The autopilot signals its turns, as a careful driver does: lesson 1 turns left and then right
// (mirrored on the left-hand side of the road), and through the middle of each turn the player's
// car shows that way's indicators, cancelled by the car once the turn is over. On the real
// physics, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/Guidance.h"
#include "driving/RoadGuide.h"
#include "engine/FreeDriveRun.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

TEST(AutopilotSignals, EachTurnOfLessonOneIsSignalledAndCancelledAfter) {
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "driving on the left" : "driving on the right");
    PhysicsRun run;
    std::string error;
    ASSERT_TRUE(run.session.command(std::string("set DriveOnLeft int ") + (left ? "1" : "0"), error)) << error;
    ASSERT_TRUE(run.session.open(scenes::kGameplay, 0));
    std::string button;
    for (int i = 0; i < 30 * 60 && (button = shownEngineButton(run.session.world())).empty(); ++i) run.session.frames(1);
    ASSERT_FALSE(button.empty()) << "no START ENGINE";
    ASSERT_TRUE(run.session.command("press " + button, error)) << error;
    ASSERT_TRUE(run.session.command("autopilot on", error)) << error;
    Object& car = *run.session.world().find("PlayerCar");
    const auto* cc = car.get<CarController>();
    const auto* guide = car.get<RoadGuide>();
    ASSERT_TRUE(cc && guide);
    // The turns, as metres along the route and the way each goes.
    struct Turn {
      float from, to;
      Signal way;
    };
    const std::vector<Turn> turns = {{61, 76, left ? Signal::Right : Signal::Left},
                                     {150, 158, left ? Signal::Left : Signal::Right}};
    std::vector<Signal> inTurn(turns.size(), Signal::Off), after(turns.size(), Signal::Left);
    for (int frame = 0; frame < 120 * 60 && !cc->over(); ++frame) {
      run.session.frames(1);
      const float s = guide->alongRoute();
      for (std::size_t i = 0; i < turns.size(); ++i) {
        if (std::abs(s - (turns[i].from + turns[i].to) / 2) < 1) inTurn[i] = cc->indicators.signal();
        if (std::abs(s - (turns[i].to + 15)) < 1) after[i] = cc->indicators.signal();
      }
    }
    EXPECT_TRUE(cc->over() && !cc->failed()) << "the lesson was not finished; " << guide->alongRoute() << " m along";
    for (std::size_t i = 0; i < turns.size(); ++i) {
      SCOPED_TRACE("turn " + std::to_string(i + 1));
      EXPECT_EQ(inTurn[i], turns[i].way) << "signalled through the turn";
      EXPECT_EQ(after[i], Signal::Off) << "cancelled after it";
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

}  // namespace
}  // namespace kovel
