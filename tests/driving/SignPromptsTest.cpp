// The car's sign and signal prompts: sound and pictures at once, the pictures hidden after
// the wait, and shared pictures taken away by the first prompt to end.
#include <gtest/gtest.h>

#include "StepsFixture.h"
#include "driving/CarRules.h"

namespace kovel {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// The bare path serves both as an object address for w.at and as the tail of a log line; snd, show
// and hide build the exact text that w.take() returns, so a changed log format breaks every
// comparison here.
std::string pic(const char* name) { return std::string("Pictures/") + name; }
std::string snd(const char* name) { return std::string("play Sounds/") + name; }
std::string show(const char* name) { return "show " + pic(name); }
std::string hide(const char* name) { return "hide " + pic(name); }

// Both lists are compared element by element, so the order of sounds, shows and hides counts as
// well as their presence.
struct PromptRow {
  const char* prompt;
  Lines atStart;  // inside the call that starts it
  int frames;     // of 0.05 s until the hide
  Lines atEnd;
};

TEST(SignPrompts, EachPromptShowsSoundsWaitsAndHidesInItsOrder) {
  // At 0.05 s a frame, 20 frames are a 1 s wait and 60 are 3 s. The order within a row matters:
  // Hitpng shows its own picture first but hides it last.
  const PromptRow rows[] = {
      {"YeieldSign", {snd("Slowdown"), show("YieldSignPng")}, 20, {hide("YieldSignPng")}},
      {"Dontenter", {snd("DntEntr"), show("Dontenterpng"), show("Hitpng")}, 20, {hide("Dontenterpng"), hide("Hitpng")}},
      {"Hitpng", {snd("wrngsid"), show("Hitpng"), show("DbleLanepng")}, 20, {hide("DbleLanepng"), hide("Hitpng")}},
      {"RedHitpng", {snd("wrngsid"), show("Hitpng")}, 20, {hide("Hitpng")}},
      {"hitred", {show("Hitpng")}, 20, {hide("Hitpng")}},
      {"RoadBendSignL", {show("RbendSignL"), snd("LaneChage")}, 20, {hide("RbendSignL")}},
      {"RoadBendSignR", {show("RbendSignR"), snd("LaneChage")}, 20, {hide("RbendSignR")}},
      {"NOuTurnSign", {snd("DontUTURN"), show("NoUTurnSign")}, 20, {hide("NoUTurnSign")}},
      {"NoLeft", {snd("DontLftTrn"), show("NoLeftpng")}, 20, {hide("NoLeftpng")}},
      {"NoRight", {snd("DontRightTrn"), show("NoRightpng")}, 20, {hide("NoRightpng")}},
      {"roundchowk", {snd("Roundabout"), show("RoundAboutPng")}, 20, {hide("RoundAboutPng")}},
      {"Trafic1L3", {snd("Lightahd"), show("TrafficImg")}, 60, {hide("TrafficImg")}},
      {"Trafic2L3", {snd("Lightahd"), show("TrafficImg")}, 60, {hide("TrafficImg")}},
      {"Trafic3L3", {snd("Lightahd"), show("TrafficImg")}, 60, {hide("TrafficImg")}},
      {"Trafic1L10", {snd("Lightahd"), show("TrafficImg")}, 60, {hide("TrafficImg")}},
      {"Trafic2L10", {snd("Lightahd"), show("TrafficImg")}, 60, {hide("TrafficImg")}},
  };
  // One world serves all rows, so each prompt has to end within its own row; a hide still pending
  // would turn up in the next row's log.
  test::DrivingWorld w;
  ASSERT_TRUE(w.open("car.json", json::array()));
  w.frames(1);
  CarRules& car = *w.at("Car").get<CarRules>();
  w.take();
  for (const PromptRow& row : rows) {
    SCOPED_TRACE(row.prompt);
    // Finding the prompt by name also proves that it is registered, and the assert stops the test
    // before a null op is called.
    const OpDesc* op = car.type()->op(row.prompt);
    ASSERT_NE(op, nullptr) << "not registered";
    op->call(car, {});
    // No frame has run since the call, so these lines must come from the part of the prompt before
    // its wait.
    EXPECT_EQ(w.take(), row.atStart);
    // For a 20-frame row, 19 frames (0.95 s) must stay silent and the 20th must bring the hides.
    w.frames(row.frames - 1);
    EXPECT_EQ(w.take(), Lines{}) << "hid before its wait was over";
    w.frames(1);
    EXPECT_EQ(w.take(), row.atEnd);
  }
  EXPECT_EQ(w.errors(), Lines{});
}

// Two sign triggers, and a traffic-light trigger entered twice, through the car's dispatch.
struct SharedFixture : ::testing::Test {
  test::DrivingWorld w;
  void SetUp() override {
    ASSERT_TRUE(w.open("car.json", json::parse(R"([
      {"name": "DontEnter", "tag": "DontEnter"},
      {"name": "HitRed", "tag": "HitRed"},
      {"name": "TLight1", "tag": "TLight1"}
    ])")));
    // The start-up frame's log is thrown away, so each test sees only lines its own prompts cause.
    w.frames(1);
    w.take();
  }
  bool shown(const char* picture) { return w.at(pic(picture)).shown(); }
};

TEST_F(SharedFixture, TheFirstPromptToEndTakesTheSharedPictureAway) {
  w.enter("Car", "DontEnter");
  w.frames(1);  // Dontenter starts: t = 0
  EXPECT_TRUE(shown("Hitpng"));
  // Nine frames reach 0.45 s; the entry made now is handled in the tenth, which puts hitred
  // exactly half a second behind Dontenter.
  w.frames(9);
  w.enter("Car", "HitRed");
  w.frames(1);  // hitred starts: t = 0.5
  w.frames(9);
  EXPECT_TRUE(shown("Hitpng"));
  w.take();
  w.frames(1);  // t = 1: Dontenter ends while hitred still waits
  EXPECT_EQ(w.take(), (Lines{hide("Dontenterpng"), hide("Hitpng")}));
  EXPECT_FALSE(shown("Hitpng"));
  w.frames(9);
  EXPECT_EQ(w.take(), Lines{});
  w.frames(1);  // t = 1.5: hitred's own hide changes nothing visible
  // The hide is logged even though the picture is already hidden, which shows that hitred ran to
  // its end.
  EXPECT_EQ(w.take(), Lines{hide("Hitpng")});
  EXPECT_FALSE(shown("Hitpng"));
}

TEST_F(SharedFixture, ATrafficLightTriggerEnteredTwicePromptsTwiceAndTheFirstHideWins) {
  w.enter("Car", "TLight1");
  w.frames(1);  // t = 0
  w.frames(19);
  w.enter("Car", "TLight1");
  w.frames(1);  // t = 1: the trigger stays, so it prompts again
  // Plays are counted because the log also holds the show lines of both runs. Taking it here
  // empties it too, so the check at 3 s sees the hide alone.
  int plays = 0;
  for (auto& l : w.take()) plays += l == snd("Lightahd");
  EXPECT_EQ(plays, 2);
  w.frames(39);
  EXPECT_TRUE(shown("TrafficImg"));
  w.frames(1);  // t = 3
  EXPECT_FALSE(shown("TrafficImg"));
  EXPECT_EQ(w.take(), Lines{hide("TrafficImg")});
  w.frames(20);  // t = 4: the second run's hide
  EXPECT_EQ(w.take(), Lines{hide("TrafficImg")});
}

TEST_F(SharedFixture, PauseHoldsThePictureForTheRestOfTheWait) {
  CarRules& car = *w.at("Car").get<CarRules>();
  // Started directly rather than through a trigger, so the wait counts from this call: 10 frames
  // before the pause and 10 after it make up the 1 s.
  car.run(car.YieldSign());
  w.frames(10);  // 0.5 s of the wait gone
  w.world().setTimeScale(0);
  w.frames(200);
  EXPECT_TRUE(shown("YieldSignPng"));
  w.world().setTimeScale(1);
  w.frames(9);
  EXPECT_TRUE(shown("YieldSignPng"));
  w.frames(1);
  EXPECT_FALSE(shown("YieldSignPng"));
}

TEST(SignPromptsFault, AMissingPictureStopsThePromptAndWhatItShowedStays) {
  test::DrivingWorld w;
  auto scene = test::stepsScene("car.json");
  // The field must be emptied before the scene is opened. Dontenter shows Dontenterpng before it
  // reaches Hitpng, so it fails halfway, with one picture already up.
  scene["objects"][0]["scripts"][0]["fields"]["Hitpng"] = nullptr;
  ASSERT_TRUE(w.open(scene));
  w.frames(1);
  CarRules& car = *w.at("Car").get<CarRules>();
  w.take();
  car.run(car.Dontenter());
  auto lines = w.take();
  // Sound, first picture, error: the size is asserted first because the lines after it index into
  // the list.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], show("Dontenterpng"));
  // rfind with position 0 matches only at the start, so the message may go on after this prefix.
  EXPECT_EQ(lines[2].rfind("error Player1 on Car: gameplay1.Hitpng is left empty", 0), 0u) << lines[2];
  // 40 frames are 2 s, twice the normal wait, so a hide that was still to come would have been
  // logged by now.
  w.frames(40);
  EXPECT_TRUE(w.at(pic("Dontenterpng")).shown());
  EXPECT_EQ(w.take(), Lines{});
}

}  // namespace
}  // namespace kovel
