// Speed limits: what a road signed in km/h is signed in mph, the limit in force in the player's
// units, and when speeding is a fault: over the limit by more than 10 % for 3 s a driving fault,
// by more than 30 % a serious one at once, each once until the car is back within the limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/SpeedLimit.h"

namespace kovel {
namespace {

TEST(SpeedLimits, MphRoadsAreSignedAtTheirUsualLimitsAndThatNumberIsInForce) {
  struct Case {
    int kmh, mph;
  };
  for (const Case c : {Case{30, 20}, Case{40, 25}, Case{50, 30}, Case{80, 50}, Case{35, 20}, Case{130, 80}}) {
    SCOPED_TRACE(c.kmh);
    EXPECT_EQ(limitInMph(c.kmh), c.mph);
    EXPECT_EQ(signedLimit(c.kmh, true), c.mph);
    EXPECT_EQ(signedLimit(c.kmh, false), c.kmh);
    EXPECT_NEAR(limitInForce(c.kmh, false) * 3.6f, float(c.kmh), 1e-3f);
    EXPECT_NEAR(limitInForce(c.kmh, true) * 3.6f, c.mph * 1.609344f, 1e-3f);
    EXPECT_LE(lowerLimit(c.kmh), limitInForce(c.kmh, false) + 1e-6f);
    EXPECT_LE(lowerLimit(c.kmh), limitInForce(c.kmh, true) + 1e-6f);
  }
  EXPECT_EQ(limitInForce(0, false), 0.0f) << "no limit";
}

TEST(SpeedLimits, SpeedingIsAFaultAfterThreeSecondsOrSeriousAtOnce) {
  using V = SpeedingWatch::Verdict;
  struct Stretch {
    float kmh, seconds;
  };
  struct Case {
    const char* what;
    std::vector<Stretch> drive;  // at a 50 km/h limit, 0.1 s a step
    std::vector<V> verdicts;
  };
  const Case cases[] = {
      {"at the limit", {{50, 10}}, {}},
      {"10 % over is within", {{54.9f, 10}}, {}},
      {"just over 10 % for 2.9 s", {{55.5f, 2.9f}, {50, 1}}, {}},
      {"just over 10 % for 3 s", {{55.5f, 3.2f}}, {V::Fault}},
      {"held over for long is one fault", {{60, 20}}, {V::Fault}},
      {"over, back within 10 % but not the limit, over again", {{60, 3.2f}, {53, 1}, {60, 3.2f}}, {V::Fault}},
      {"over, back within the limit, over again", {{60, 3.2f}, {49, 1}, {60, 3.2f}}, {V::Fault, V::Fault}},
      {"dipping under 10 % restarts the 3 s", {{60, 2}, {54, 0.5f}, {60, 2}}, {}},
      {"more than 30 % over, at once", {{66, 0.1f}, {40, 1}}, {V::Serious}},
      {"a driving fault, then far over: serious too", {{60, 3.2f}, {70, 1}}, {V::Fault, V::Serious}},
      {"far over stands for the driving fault", {{70, 5}}, {V::Serious}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpeedingWatch watch;
    std::vector<V> got;
    for (const Stretch& s : c.drive)
      for (float t = 0; t < s.seconds - 1e-4f; t += 0.1f)
        if (V v = watch.step(s.kmh / 3.6f, 50 / 3.6f, 0.1f); v != V::None) got.push_back(v);
    EXPECT_EQ(got, c.verdicts);
  }
  SpeedingWatch none;
  EXPECT_EQ(none.step(30, 0, 10), V::None) << "no limit, no fault";
}

}  // namespace
}  // namespace kovel
