// The driving test's marking (each fault kind's class, the pass mark) and the examiner's
// directions worked out from a route's lanes in a small road graph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/DrivingTest.h"
#include "driving/FaultLog.h"

namespace kovel {
namespace {

TEST(TestMarks, EachFaultKindHasItsClass) {
  const struct {
    const char* kind;
    FaultClass is;
  } rows[] = {
      {"pedestrian", FaultClass::Dangerous}, {"scrape-car", FaultClass::Dangerous},
      {"red-light", FaultClass::Serious},    {"no-entry", FaultClass::Serious},
      {"crossing", FaultClass::Serious},     {"stop-early", FaultClass::Serious},
      {"wrong-side", FaultClass::Serious},   {"stop-fast", FaultClass::Driving},
      {"no-signal", FaultClass::Driving},    {"signal-on", FaultClass::Driving},
      {"bend-speed", FaultClass::Driving},   {"a kind not yet known", FaultClass::Driving},
      {"speeding", FaultClass::Driving},     {"speeding-serious", FaultClass::Serious},
  };
  for (const auto& r : rows) EXPECT_EQ(faultClass(r.kind), r.is) << r.kind;
}

std::vector<Fault> faults(const std::vector<std::pair<const char*, int>>& kinds) {
  std::vector<Fault> out;
  for (auto [kind, n] : kinds)
    for (int i = 0; i < n; ++i) out.push_back(Fault{kind});
  return out;
}

TEST(TestMarks, APassIsAtMostFifteenDrivingFaultsAndNoOther) {
  const struct {
    std::vector<std::pair<const char*, int>> kinds;
    int driving, serious, dangerous;
    bool passed;
  } rows[] = {
      {{}, 0, 0, 0, true},
      {{{"no-signal", 10}, {"stop-fast", 5}}, 15, 0, 0, true},
      {{{"no-signal", 10}, {"stop-fast", 6}}, 16, 0, 0, false},
      {{{"red-light", 1}}, 0, 1, 0, false},
      {{{"off-road", 2}, {"pedestrian", 1}}, 2, 0, 1, false},
  };
  for (const auto& r : rows) {
    const TestMarks m = markTest(faults(r.kinds));
    EXPECT_EQ(m.driving, r.driving);
    EXPECT_EQ(m.serious, r.serious);
    EXPECT_EQ(m.dangerous, r.dangerous);
    EXPECT_EQ(m.passed(), r.passed) << r.driving << " driving, " << r.serious << " serious, " << r.dangerous;
  }
}

// A town's lanes, as the road graph reads them: a road north, a right turn at a junction, on
// east straight over the next one, onto a roundabout past one exit and off at the next, then on
// over two more junctions, the first after a left turn and the second straight again.
RoadGraph town() {
  RoadGraph g;
  std::vector<std::vector<std::string>> ways;
  auto lane = [&](std::string name, std::vector<Vec2> pts, int junction, RoadGraph::Control control,
                  std::vector<std::string> on = {}) {
    RoadGraph::Lane l;
    l.name = std::move(name);
    l.points = std::move(pts);
    l.along.assign(1, 0.0f);
    for (std::size_t i = 1; i < l.points.size(); ++i)
      l.along.push_back(l.along.back() + glm::length(l.points[i] - l.points[i - 1]));
    l.junction = junction;
    l.control = control;
    g.lanes.push_back(l);
    ways.push_back(std::move(on));
  };
  using C = RoadGraph::Control;
  lane("North", {{0, 0}, {0, 100}}, -1, C::Priority);
  lane("TurnRight", {{0, 100}, {0, 105}, {5, 110}, {10, 110}}, 0, C::None);
  lane("East", {{10, 110}, {60, 110}}, -1, C::GiveWay);
  lane("Over", {{60, 110}, {70, 110}}, 1, C::None);
  lane("ToRing", {{70, 110}, {120, 110}}, -1, C::GiveWay);
  lane("RingIn", {{120, 110}, {125, 112}}, 2, C::None);
  lane("PastExit", {{125, 112}, {130, 118}}, -1, C::Priority, {"ToExit", "OtherExit"});
  lane("ToExit", {{130, 118}, {130, 124}}, -1, C::Priority, {"RingOut", "RingOn"});
  lane("OtherExit", {{130, 118}, {140, 118}}, -1, C::None);
  lane("RingOn", {{130, 124}, {125, 128}}, -1, C::Priority, {"PastExit"});
  lane("RingOut", {{130, 124}, {128, 130}}, -1, C::None);
  lane("Up", {{128, 130}, {128, 180}}, -1, C::Priority);
  lane("TurnLeft", {{128, 180}, {128, 185}, {123, 190}, {118, 190}}, 3, C::None);
  lane("West", {{118, 190}, {60, 190}}, -1, C::Priority);
  lane("Straight", {{60, 190}, {50, 190}}, 4, C::None);
  lane("West2", {{50, 190}, {0, 190}}, -1, C::Priority);
  lane("Straight2", {{0, 190}, {-10, 190}}, 5, C::None);
  // Each lane leads on to the next one listed, unless it names its ways on.
  for (std::size_t i = 0; i < g.lanes.size(); ++i) {
    if (ways[i].empty() && i + 1 < g.lanes.size()) ways[i].push_back(g.lanes[i + 1].name);
    for (const auto& name : ways[i])
      for (std::size_t j = 0; j < g.lanes.size(); ++j)
        if (g.lanes[j].name == name) g.lanes[i].next.push_back(static_cast<int>(j));
  }
  return g;
}

TEST(Directions, EachTurnAndExitIsSaidBeforeItsJunctionAndAheadOnlyAfterATurn) {
  const RoadGraph g = town();
  const std::vector<std::string> lanes = {"North",  "TurnRight", "East", "Over",     "ToRing",
                                          "RingIn", "PastExit",  "ToExit", "RingOut", "Up",
                                          "TurnLeft", "West",    "Straight", "West2", "Straight2"};
  const float start = 30;  // m into the first lane where the route begins
  const auto d = directionsOf(g, lanes, start);
  ASSERT_EQ(d.size(), 5u);
  const struct {
    Direction::Say say;
    const char* at;  // the lane whose start the direction is for
    const char* after;  // the lane whose start it may first be given from ("" the route's start)
  } want[] = {
      {Direction::Right, "TurnRight", ""},
      {Direction::Ahead, "Over", "East"},     // straight on after a turn
      {Direction::Exit2, "RingIn", "ToRing"},  // one exit passed, off at the next
      {Direction::Left, "TurnLeft", "Up"},
      {Direction::Ahead, "Straight", "West"},
      // "Straight2": straight on again after "Straight", said no more
  };
  auto startOf = [&](const std::string& name) {
    float s = -start;
    for (const auto& n : lanes) {
      if (n == name) return s;
      for (const auto& l : g.lanes)
        if (l.name == n) s += l.length();
    }
    return s;
  };
  for (std::size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].say, want[i].say) << i;
    EXPECT_FLOAT_EQ(d[i].at, startOf(want[i].at)) << i;
    EXPECT_FLOAT_EQ(d[i].from, *want[i].after ? startOf(want[i].after) : 0.0f) << i;
  }
}

TEST(Directions, ARouteTheGraphDoesNotHoldHasNone) {
  EXPECT_TRUE(directionsOf(town(), {"North", "Nowhere"}, 0).empty());
}

}  // namespace
}  // namespace kovel
