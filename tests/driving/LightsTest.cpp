// The traffic light's lamp cycle: red, yellow, green, 5 s each, in game time.
#include <gtest/gtest.h>

#include "StepsFixture.h"
#include "driving/TrafficLight.h"
#include "platform/Settings.h"

namespace kovel {
namespace {

using nlohmann::json;

// Two lights; the second starts hidden so that it becomes active later.
const char* kLights = R"({"objects": [
  {"name": "Light", "children": [{"name": "Red", "shown": false}, {"name": "Yellow", "shown": false},
                                 {"name": "Green", "shown": false}],
   "scripts": [{"type": "lIGHTS", "fields": {"Red": "Light/Red", "Green": "Light/Green", "Yellow": "Light/Yellow"}}]},
  {"name": "Late", "shown": false,
   "children": [{"name": "Red", "shown": false}, {"name": "Yellow", "shown": false}, {"name": "Green", "shown": false}],
   "scripts": [{"type": "lIGHTS", "fields": {"Red": "Late/Red", "Green": "Late/Green", "Yellow": "Late/Yellow"}}]}
]})";

struct LightsFixture : ::testing::Test {
  test::DrivingWorld w{0.1};
  void SetUp() override {
    ASSERT_TRUE(w.open(json::parse(kLights)));
    w.frames(1);  // start-up: the cycle begins, t = 0
  }
  std::string lit(const std::string& light) {
    std::string on;
    for (const char* lamp : {"Red", "Yellow", "Green"})
      if (w.at(light + "/" + lamp).shownSelf()) on += on.empty() ? lamp : std::string("+") + lamp;
    return on.empty() ? "none" : on;
  }
};

TEST_F(LightsFixture, OneLampAtATimeInTheOrderRedYellowGreen) {
  struct {
    int frames;  // of 0.1 s since the cycle began
    const char* lit;
  } const samples[] = {{49, "Red"}, {51, "Yellow"}, {101, "Green"}, {149, "Green"}, {150, "Red"}, {201, "Yellow"}, {300, "Red"}};
  int at = 0;
  for (auto& s : samples) {
    w.frames(s.frames - at);
    at = s.frames;
    EXPECT_EQ(lit("Light"), s.lit) << "at " << s.frames / 10.0 << " s";
  }
}

TEST_F(LightsFixture, GreenGoesOutAndRedComesOnInTheSameFrame) {
  w.frames(149);
  w.tw.timed.clear();
  w.frames(1);
  std::vector<std::string> lines = w.tw.timed;
  auto frameOf = [&](const std::string& event) {
    for (auto& l : lines)
      if (l.size() > event.size() && l.compare(l.size() - event.size(), event.size(), event) == 0)
        return l.substr(0, l.find(' ', l.find(' ', l.find(' ') + 1) + 1));
    return std::string("missing");
  };
  EXPECT_NE(frameOf("hide Light/Green"), "missing");
  EXPECT_EQ(frameOf("hide Light/Green"), frameOf("show Light/Red"));
}

TEST_F(LightsFixture, PauseFreezesTheLampAndResumeKeepsTheTimeLeft) {
  w.frames(70);  // 7 s: yellow, 3 s left
  w.world().setTimeScale(0);
  w.frames(500);
  EXPECT_EQ(lit("Light"), "Yellow");
  w.world().setTimeScale(1);
  w.frames(29);
  EXPECT_EQ(lit("Light"), "Yellow");
  w.frames(1);
  EXPECT_EQ(lit("Light"), "Green");
}

TEST_F(LightsFixture, ALightShownLaterRunsOffsetByTheDelay) {
  w.frames(20);  // 2 s
  w.at("Late").show();
  w.frames(1);  // its cycle begins at 2.1 s
  w.frames(49);  // 7 s
  EXPECT_EQ(lit("Light"), "Yellow");
  EXPECT_EQ(lit("Late"), "Red");
  w.frames(2);  // 7.2 s
  EXPECT_EQ(lit("Late"), "Yellow");
}

TEST_F(LightsFixture, HidingStopsTheCycleAndShowingDoesNotRestartIt) {
  w.frames(60);  // yellow
  w.at("Light").hide();
  w.frames(200);
  w.at("Light").show();
  w.frames(200);
  EXPECT_EQ(lit("Light"), "Yellow");
}

}  // namespace
}  // namespace kovel

namespace kovel {
namespace {

using nlohmann::json;

// The stored face is read when a light comes on: a light already lit keeps the face it had, one
// shown after the player chose high contrast stands in its rims.
TEST(LightFaces, ALightComesOnWithTheFaceStoredAtThatMoment) {
  auto light = [](const std::string& name, bool shown) {
    json lamps = json::array(), rims = json::array();
    for (const char* lamp : {"Red", "Yellow", "Green"}) {
      lamps.push_back({{"name", lamp}, {"shown", false}, {"children", {{{"name", "Rim"}, {"shown", false}}}}});
      rims.push_back(name + "/" + lamp + "/Rim");
    }
    return json{{"name", name}, {"shown", shown}, {"children", lamps},
                {"scripts", {{{"type", "lIGHTS"}, {"fields", {{"Red", name + "/Red"}, {"Green", name + "/Green"},
                                                             {"Yellow", name + "/Yellow"}, {"Rims", rims}}}}}}};
  };
  test::DrivingWorld w{0.1};
  ASSERT_TRUE(w.open(json{{"objects", {light("Early", true), light("Late", false)}}}));
  w.frames(1);
  w.world().settings().setInt(kHighContrastLightsKey, 1);
  w.at("Late").show();
  w.frames(1);
  for (const char* lamp : {"Red", "Yellow", "Green"}) {
    EXPECT_FALSE(w.at(std::string("Early/") + lamp + "/Rim").shownSelf()) << lamp;
    EXPECT_TRUE(w.at(std::string("Late/") + lamp + "/Rim").shownSelf()) << lamp;
  }
  EXPECT_TRUE(w.at("Late/Red").shownSelf()) << "the cycle runs as before";
}

}  // namespace
}  // namespace kovel
