// The stalk: which side it shows, the flashes, and when the car cancels it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Indicators.h"

namespace kovel {
namespace {

constexpr float kStep = 1.0f / 60;
constexpr float kDegree = 3.14159265f / 180;

TEST(Indicators, KeysToggleTheirSideAndTakeOverTheOther) {
  Indicators i;
  i.toggle(Signal::Left);
  EXPECT_EQ(i.signal(), Signal::Left);
  i.toggle(Signal::Right);
  EXPECT_EQ(i.signal(), Signal::Right);
  i.toggle(Signal::Right);
  EXPECT_EQ(i.signal(), Signal::Off);
  EXPECT_FALSE(i.lit());
  EXPECT_EQ(i.phase(), -1);
}

TEST(Indicators, FlashFromTheMomentTheyComeOn) {
  Indicators i;
  i.set(Signal::Left);
  EXPECT_TRUE(i.lit()) << "the first flash comes at once";
  std::vector<int> phases;
  for (int s = 0; s < 100; ++s) {  // 1.67 s: four changes of the lamps
    i.step(0, 0, kStep);
    if (phases.empty() || phases.back() != i.phase()) phases.push_back(i.phase());
  }
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_NEAR(i.onFor(), 100 * kStep, 1e-3f);
  i.set(Signal::Left);  // put on again: from the first flash
  EXPECT_TRUE(i.lit());
  EXPECT_EQ(i.onFor(), 0.0f);
}

// Heading in degrees over time: the car turning at `rate` degrees a second for `seconds`, its
// wheel at `wheel`; by default turned the way it turns.
struct Leg {
  float rate, seconds;
  float wheel = rate > 0 ? 0.5f : rate < 0 ? -0.5f : 0.0f;
};
struct Drive {
  const char* what;
  Signal on;
  std::vector<Leg> legs;
  bool cancelled;
};

TEST(Indicators, CancelOnlyOnceTheTurnTheyWereOnForIsOver) {
  const Drive drives[] = {
      {"a right turn, then straight on", Signal::Right, {{0, 1}, {30, 3}, {0, 1}}, true},
      {"a left turn, then straight on", Signal::Left, {{0, 1}, {-30, 3}, {0, 1}}, true},
      {"still turning: round a roundabout", Signal::Left, {{-30, 6}}, false},
      {"the turn made, barely straight yet", Signal::Right, {{30, 3}, {0, 0.2f}}, false},
      {"standing mid-turn, the wheel still turned", Signal::Right, {{30, 2}, {0, 3, 0.5f}}, false},
      {"a lane change to the right", Signal::Right, {{15, 1}, {-15, 1}, {0, 2}}, false},
      {"a gentle bend their way", Signal::Right, {{8, 3}, {0, 2}}, false},
      {"a turn the other way", Signal::Right, {{-30, 3}, {0, 2}}, false},
      {"round a ring the other way, then off it their way", Signal::Right, {{-30, 3}, {30, 2}, {0, 1}}, true},
      {"through a full circle and straight (the heading wraps)", Signal::Right, {{60, 6.5f}, {0, 1}}, true},
  };
  for (const Drive& d : drives) {
    SCOPED_TRACE(d.what);
    Indicators i;
    i.set(d.on);
    float heading = 170 * kDegree;  // near the wrap at 180 degrees
    for (const Leg& l : d.legs)
      for (int s = 0; s < std::lround(l.seconds / kStep); ++s) {
        heading = std::remainder(heading + l.rate * kDegree * kStep, 2 * 3.14159265f);
        i.step(heading, l.wheel, kStep);
      }
    EXPECT_EQ(i.signal() == Signal::Off, d.cancelled);
  }
}

}  // namespace
}  // namespace kovel
