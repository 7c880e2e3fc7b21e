// The story levels' intros: every change checked one tick before and exactly at its time.
#include <gtest/gtest.h>

#include <map>

#include "driving/GameplayFixture.h"

namespace kovel::test {
namespace {

struct Change {
  double at;  // seconds after set-up
  std::string path;
  bool shown;  // after the change; the opposite holds one tick before
};

struct IntroCase {
  int level;  // LevelNO; the story level is one more
  std::string sound;
  double soundAt;
  // Order in this list does not matter, since the test sorts and groups by time. Each entry has to
  // be a real flip, because the opposite state is checked one tick earlier.
  std::vector<Change> changes;
};

// The closing step of story level k + 1.
std::vector<Change> closing(double at, int k) {
  const std::string i = std::to_string(k);
  return {{at, "Car", true},
          {at, "DriveCam", true},
          {at, "AnimCars/" + i, false},
          {at, "Captions/" + i, false},  // the caption stands until the card comes
          {at, "Instructionpanels/" + i, true},
          {at, "LvlImg/" + i, true}};
}

// Works out an intro with one prompt. Story level 2 passes 3.5, 0.5 and 1: the sign and sound come
// at 3.5 s, the sign goes at 4.0 s and the closing step falls at 5.0 s.
IntroCase shortShape(int k, std::vector<std::string> signs, std::string sound, double opening, double signTime,
                     double after) {
  IntroCase c{k, std::move(sound), opening, {}};
  for (auto& s : signs) c.changes.push_back({opening, s, true});
  // Only the last sign goes out here. A sign before it needs its own hiding entry, as the fourth
  // case adds for the red light.
  c.changes.push_back({opening + signTime, signs.back(), false});
  for (auto& ch : closing(opening + signTime + after, k)) c.changes.push_back(ch);
  return c;
}

// Adds a second picture between the sign and the closing step. For story level 9 the sign stands
// from 5.1 to 5.7 s, the second picture from 10.7 to 11.3 s, and the closing step comes at 13.8 s.
IntroCase longShape(int k, std::string sign, std::string sound, double opening, double signTime, double after,
                    double warning, double settle) {
  IntroCase c{k, std::move(sound), opening, {}};
  double t = opening;
  c.changes.push_back({t, sign, true});
  c.changes.push_back({t += signTime, sign, false});
  c.changes.push_back({t += after, "UI/Hitpng", true});
  c.changes.push_back({t += warning, "UI/Hitpng", false});
  for (auto& ch : closing(t + settle, k)) c.changes.push_back(ch);
  return c;
}

std::vector<IntroCase> introCases() {
  IntroCase first{0, "wrngsid", 4.0, {{4.0, "UI/Hitpng", true},
                                      {4.5, "UI/Hitpng", false},
                                      {4.5, "UI/DbleLanepng", true},
                                      {5.0, "UI/DbleLanepng", false}}};
  for (auto& ch : closing(5.5, 0)) first.changes.push_back(ch);

  IntroCase fourth = shortShape(3, {"UI/RedLitL4", "UI/TrafficImg"}, "Lightahd", 1.5, 1, 2);
  // 1.5 + 1 + 2 is exactly 4.5 as a double, so this change shares a map key with the closing step
  // and is checked at the same moment.
  fourth.changes.push_back({4.5, "UI/RedLitL4", false});  // lit through the after time

  IntroCase seventh = longShape(6, "UI/NoUTurnSign", "DontUTURN", 0.5, 0.5, 3.5, 0.5, 2);
  seventh.changes.push_back({7.0, "Traffic/0", true});

  return {
      first,
      shortShape(1, {"UI/STOPpng"}, "Stop", 3.5, 0.5, 1),
      shortShape(2, {"UI/YieldSignPng"}, "Slowdown", 3.5, 0.5, 3),
      fourth,
      shortShape(4, {"UI/RbendSignR"}, "LaneChage", 3, 1, 3),
      longShape(5, "UI/NoRightpng", "DontRightTrn", 0.5, 0.5, 5, 0.5, 2.5),
      seventh,
      shortShape(7, {"UI/RoundAboutPng"}, "Roundabout", 0.3, 0.5, 3.5),
      longShape(8, "UI/Dontenterpng", "DntEntr", 5.1, 0.6, 5, 0.6, 2.5),
  };
}

// GameplayTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Intro : public GameplayTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(Intro, HidesTheCarActsTheLessonAndBringsUpThePanel) {
  const IntroCase& c = GetParam();
  open(c.level);
  EXPECT_FALSE(shown("Car"));
  EXPECT_FALSE(shown("DriveCam"));
  EXPECT_TRUE(shown("AnimCars/" + std::to_string(c.level)));
  EXPECT_TRUE(shown("Captions/" + std::to_string(c.level))) << "the caption comes with the intro";

  // until() only runs forward, so times must be visited in ascending order, and changes at one
  // time must be checked together: the first check at that time already moves the clock past the
  // tick before it.
  std::map<double, std::vector<Change>> byTime;
  for (auto& ch : c.changes) byTime[ch.at].push_back(ch);
  const std::string play = "play Sounds/" + c.sound;
  for (auto& [t, changes] : byTime) {
    SCOPED_TRACE(testing::Message() << "at " << t << " s");
    until(t, -1);
    for (auto& ch : changes) EXPECT_EQ(shown(ch.path), !ch.shown) << ch.path << " one tick early";
    // One tick before its own time the sound has not played; at later times the count must still
    // be 1, so a repeat fails too.
    EXPECT_EQ(count(play), t > c.soundAt ? 1 : 0);
    until(t);
    for (auto& ch : changes) EXPECT_EQ(shown(ch.path), ch.shown) << ch.path;
    EXPECT_EQ(count(play), 1);
  }
  // The intro leaves its panel and image up.
  run(20);
  EXPECT_TRUE(shown("Instructionpanels/" + std::to_string(c.level)));
  EXPECT_TRUE(shown("LvlImg/" + std::to_string(c.level)));
}

INSTANTIATE_TEST_SUITE_P(StoryLevels1To9, Intro, ::testing::ValuesIn(introCases()),
                         [](const auto& info) { return "StoryLevel" + std::to_string(info.param.level + 1); });

// Gives the first match, or the trace's size when the line is absent, so a missing line counts as
// later than every recorded one.
size_t indexOf(const std::vector<std::string>& trace, const std::string& line) {
  return std::find(trace.begin(), trace.end(), line) - trace.begin();
}

// These steps fall in the same tick, where shown() sees only the end result, so their order is
// read from the trace.
TEST_F(GameplayTest, StoryLevel4ShowsTheRedLightFirstAndPutsItOutFirst) {
  open(3);
  until(1.5);
  EXPECT_LT(indexOf(tw->trace, "show UI/RedLitL4"), indexOf(tw->trace, "show UI/TrafficImg"));
  EXPECT_LT(indexOf(tw->trace, "show UI/TrafficImg"), indexOf(tw->trace, "play Sounds/Lightahd"));
  until(4.5);
  EXPECT_LT(indexOf(tw->trace, "hide UI/RedLitL4"), indexOf(tw->trace, "show DriveCam"));
}

TEST_F(GameplayTest, StoryLevel7HidesItsTrafficForTheWholeIntro) {
  open(6);
  EXPECT_LT(indexOf(tw->trace, "hide Traffic/0"), indexOf(tw->trace, "hide DriveCam"));
  until(7.0);
  const size_t traffic = indexOf(tw->trace, "show Traffic/0");
  // The traffic returns in the middle of the closing step, after the animated car goes and before
  // the panel comes.
  EXPECT_GT(traffic, indexOf(tw->trace, "hide AnimCars/6"));
  EXPECT_LT(traffic, indexOf(tw->trace, "show Instructionpanels/6"));
}

// SKIP at any moment of an animated intro ends it as its own end does, with nothing it had put
// up left standing, and nothing of it comes later; story level 10 has no intro to skip.
TEST_F(GameplayTest, SkippingAnIntroLeavesItsClosingStateAndNothingMore) {
  const std::vector<std::string> pictures = {"UI/Hitpng", "UI/DbleLanepng", "UI/STOPpng", "UI/YieldSignPng",
                                             "UI/TrafficImg", "UI/RbendSignR", "UI/NoRightpng", "UI/NoUTurnSign",
                                             "UI/RoundAboutPng", "UI/Dontenterpng", "UI/RedLitL4"};
  for (int k = 0; k < 9; ++k)
    for (double at : {0.0, 0.6, 4.2}) {
      SCOPED_TRACE(testing::Message() << "level " << k << " at " << at << " s");
      open(k);
      run(at);
      game().SkipIntro();
      // The first pass runs with no frame after SkipIntro, so the call itself must set the closing
      // state; the second looks for leftover steps 15 s later.
      for (int later = 0; later < 2; ++later) {
        for (const Change& c : closing(0, k)) EXPECT_EQ(shown(c.path), c.shown) << c.path;
        for (const std::string& p : pictures) EXPECT_FALSE(shown(p)) << p;
        // Story level 7 hides this at set-up, so a skip has to bring it back; in the other levels
        // it stands from the start.
        EXPECT_TRUE(shown("Traffic/0"));
        run(15);  // past the end of the longest intro
      }
    }
  open(9);
  // This level's panel comes one frame after set-up, so it is already up when SkipIntro is called
  // and must stay.
  step();
  game().SkipIntro();
  EXPECT_TRUE(shown("Instructionpanels/9"));
  EXPECT_TRUE(shown("Captions/9")) << "story level 10's caption stands with its card";
}

}  // namespace
}  // namespace kovel::test
