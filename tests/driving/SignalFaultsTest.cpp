// The fault log's signalling rules, for the lessons that teach signalling: a turn of the route
// begun without its way's indicator, a roundabout left without one, pulling away from the kerb
// without signalling out, and the indicators left on for 10 s of driving. Off, as in the other
// lessons, none of them is recorded. The car is moved along its route by hand, its stalk set as
// a player sets it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "driving/FaultLog.h"
#include "platform/Physics.h"
#include "platform/RoadSide.h"

namespace kovel::test {
namespace {

// North 40 m, a right-hand corner of 8 m radius, then east: the turn begins 40 m along.
const std::vector<Vec2> kRoute = [] {
  std::vector<Vec2> r = {{0, 0}, {0, 40}};
  for (int i = 1; i <= 12; ++i) {
    const float a = i * 3.14159265f / 24;
    r.push_back({8 - 8 * std::cos(a), 40 + 8 * std::sin(a)});
  }
  r.push_back({80, 48});
  return r;
}();
constexpr int kLevel = 10;  // a lesson with no animated intro

json sceneWithRoute(bool signalRules) {
  json scene = gameplayScene();
  for (json& o : scene["objects"]) {
    if (o["name"] == "Levels") {
      json points = json::array();
      for (std::size_t i = 0; i < kRoute.size(); ++i)
        points.push_back({{"name", "P" + std::to_string(i)}, {"position", {kRoute[i].x, 0, kRoute[i].y}}});
      json& level = o["children"][kLevel];
      level["position"] = {0, 0, 0};
      level["rotation"] = {0, 0, 0};
      level["children"] = json::array({{{"name", "Route"}, {"children", points}}});
    }
    if (o["name"] == "Car")
      o["scripts"].push_back({{"type", "FaultLog"}, {"fields", {{"game", "Controller"}, {"signalRules", signalRules}}}});
  }
  return scene;
}

class SignalFaults : public GameplayTest {
 protected:
  void start(bool signalRules, bool left = false) {
    open(kLevel, sceneWithRoute(signalRules));
    setDrivesOnLeft(world().settings(), left);
    game().EngineStart();
    step();
    place(0, 0);
  }
  // The car `s` metres along the route, moving along it at `speed` m/s.
  void place(float s, float speed) {
    float along = 0;
    for (std::size_t i = 1; i < kRoute.size(); ++i) {
      const Vec2 d = kRoute[i] - kRoute[i - 1];
      const float len = glm::length(d);
      if (s <= along + len || i + 1 == kRoute.size()) {
        const Vec2 p = kRoute[i - 1] + d * std::min(1.0f, (s - along) / len), u = d / len;
        Object& car = at("Car");
        car.setPosition({p.x, 0.6f, p.y});
        heading_ = std::atan2(u.x, u.y);
        car.setRotation(glm::angleAxis(heading_, Vec3(0, 1, 0)));
        car.get<Body>()->velocity = Vec3(u.x, 0, u.y) * speed;
        return;
      }
      along += len;
    }
  }
  // Drives from `from` to `to` metres along at `speed`, a frame at a time, the wheel turned
  // while the car turns; the stalk goes with the car as the physics steps it.
  void drive(float from, float to, float speed) {
    for (float s = from; s < to; s += speed * kFrame) {
      const float was = heading_;
      place(s, speed);
      const float turn = std::remainder(heading_ - was, 6.2831853f);
      stalk().step(heading_, turn > 1e-3f ? 0.5f : turn < -1e-3f ? -0.5f : 0.0f, kFrame);
      step();
    }
  }
  float heading_ = 0;
  std::vector<std::string> faults() {
    std::vector<std::string> kinds;
    for (const Fault& f : at("Car").get<FaultLog>()->faults()) kinds.push_back(f.kind);
    return kinds;
  }
  Indicators& stalk() { return carController().indicators; }
};

TEST_F(SignalFaults, EachRuleRecordsWhatTheDriverLeftUndone) {
  using Kinds = std::vector<std::string>;
  struct Case {
    const char* what;
    bool left;          // driving on the left
    Signal pullingOut;  // the stalk as the car pulls away
    Signal atTurn;      // the stalk as the turn begins
    Kinds kinds;
  };
  const Case cases[] = {
      {"signalled out and into the turn", false, Signal::Left, Signal::Right, {}},
      {"no signal pulling away", false, Signal::Off, Signal::Right, {"pull-away"}},
      {"on the left, the other way out", true, Signal::Right, Signal::Right, {}},
      {"no signal at the turn", false, Signal::Left, Signal::Off, {"no-signal"}},
      {"the wrong way at the turn, and left on after it", false, Signal::Left, Signal::Left, {"no-signal", "signal-on"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(true, c.left);
    stalk().set(c.pullingOut);
    drive(0, 10, 6);
    stalk().set(c.atTurn);
    drive(10, 38, 6);
    drive(38, 70, 3);  // round the corner at a careful pace
    EXPECT_EQ(faults(), c.kinds);
  }
}

TEST_F(SignalFaults, AnIndicatorLeftOnIsRecordedOnceAfterTenSecondsOfDriving) {
  start(true);
  stalk().set(Signal::Left);
  drive(0, 5, 6);
  place(5, 0);
  run(20);  // standing with it on, as at a junction, is no fault
  EXPECT_EQ(faults(), std::vector<std::string>{});
  drive(5, 38, 3);  // 11 s on the straight, before the turn
  ASSERT_EQ(faults(), std::vector<std::string>{"signal-on"});
  const Fault& f = at("Car").get<FaultLog>()->faults().back();
  EXPECT_GE(f.number("seconds"), 10.0f) << "the time it has been on";
}

TEST_F(SignalFaults, TheSignalForTheTurnAheadIsNoneLeftOnInASlowQueue) {
  start(true);
  stalk().set(Signal::Left);  // out from the kerb
  drive(0, 5, 6);
  stalk().set(Signal::Right);  // for the turn at 38 m
  drive(5, 37, 2.5f);          // nearly 13 s creeping up to it behind slower cars
  drive(37, 70, 3);
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(SignalFaults, WithoutTheRulesTheLessonRecordsNone) {
  start(false);
  drive(0, 38, 6);
  drive(38, 70, 3);
  stalk().set(Signal::Left);
  drive(70, 110, 3);
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kovel::test
