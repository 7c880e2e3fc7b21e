// The parking bay: four wheels held inside for 2 s start the car's parking completion.
#include <gtest/gtest.h>

#include <algorithm>

#include "StepsFixture.h"
#include "driving/CarRules.h"
#include "driving/ParkingBay.h"

namespace kovel {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

const char* kBay = R"([
  {"name": "Panel", "shown": false},
  {"name": "Bay", "collider": {"trigger": true},
   "scripts": [{"type": "detectvehicle", "fields": {"panel": "Panel"}}]},
  {"name": "Wheels", "children": [
    {"name": "W1", "tag": "Wheel"}, {"name": "W2", "tag": "Wheel"}, {"name": "W3", "tag": "Wheel"},
    {"name": "W4", "tag": "Wheel"}, {"name": "W5", "tag": "Wheel"}, {"name": "Door", "tag": "Player"}]}
])";

// The first thing Parkingcomplete does on the car.
const char* kCompletionStarted = "volume Car:engine-max 0";

struct ParkingFixture : ::testing::Test {
  test::DrivingWorld w;  // frames and physics steps of 0.05 s
  void SetUp() override {
    ASSERT_TRUE(w.open("car.json", json::parse(kBay)));
    w.frames(1);
    w.take();
  }
  void wheelIn(int i) { w.enter("Bay", "Wheels/W" + std::to_string(i)); }
  void wheelOut(int i) { w.exit("Bay", "Wheels/W" + std::to_string(i)); }
  bool panel() { return w.at("Panel").shown(); }
  bool bayGone() { return w.tw.world->find("Bay") == nullptr; }
  int count() { return w.at("Bay").get<ParkingBay>()->collisionCount; }
};

TEST_F(ParkingFixture, ThreeWheelsDoNothing) {
  for (int i = 1; i <= 3; ++i) wheelIn(i);
  w.enter("Bay", "Wheels/Door");  // not a wheel
  w.seconds(5);
  EXPECT_EQ(count(), 3);
  EXPECT_FALSE(panel());
  EXPECT_FALSE(w.saw(kCompletionStarted));
  EXPECT_FALSE(bayGone());
}

TEST_F(ParkingFixture, FourWheelsHeldTwoSecondsCompleteTheParkingAndRemoveTheBay) {
  for (int i = 1; i <= 4; ++i) wheelIn(i);
  w.frames(1);  // the entries are reported
  EXPECT_FALSE(panel()) << "the count is checked at the start of a physics step";
  w.frames(1);  // the next step sees four: hold starts, t = 0
  EXPECT_TRUE(panel());
  w.frames(39);  // t = 1.95
  EXPECT_FALSE(w.saw(kCompletionStarted));
  EXPECT_TRUE(panel());
  w.take();
  w.frames(1);  // t = 2
  auto lines = w.take();
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("hide Panel"));
  EXPECT_TRUE(has(kCompletionStarted));
  EXPECT_TRUE(has("remove Bay"));
  EXPECT_TRUE(bayGone());
  EXPECT_EQ(w.errors(), Lines{});
  // The completion belongs to the car: it goes on without the bay (the camera at 3 s).
  w.seconds(3);
  EXPECT_TRUE(w.at("Ends/CompleteParkingcam").shown());
}

TEST_F(ParkingFixture, AWheelLeavingRestartsTheHoldWhenItReenters) {
  for (int i = 1; i <= 4; ++i) wheelIn(i);
  w.frames(2);  // hold starts, t = 0
  w.frames(29);
  wheelOut(2);
  w.frames(1);  // t = 1.5: a wheel leaves
  EXPECT_FALSE(panel());
  EXPECT_EQ(count(), 3);
  w.seconds(1);  // past 2 s of the first hold
  EXPECT_FALSE(w.saw(kCompletionStarted));
  EXPECT_FALSE(bayGone());
  wheelIn(2);
  w.frames(2);  // the new hold starts, t' = 0
  EXPECT_TRUE(panel());
  w.frames(39);
  EXPECT_FALSE(w.saw(kCompletionStarted));
  w.frames(1);  // t' = 2
  EXPECT_TRUE(w.saw(kCompletionStarted));
  EXPECT_TRUE(bayGone());
}

TEST_F(ParkingFixture, AFifthWheelStopsNothingAlreadyWaiting) {
  for (int i = 1; i <= 4; ++i) wheelIn(i);
  w.frames(2);  // hold starts
  w.frames(10);
  wheelIn(5);  // five in: no new holds, the waiting ones go on
  w.frames(30);  // t = 2
  EXPECT_TRUE(w.saw(kCompletionStarted));
  EXPECT_TRUE(bayGone());
}

TEST(ParkingWithoutCar, NoCarScriptIsOneErrorPerHoldAndTheBayStays) {
  test::DrivingWorld w;
  ASSERT_EQ(CarRules::manager, nullptr);
  ASSERT_TRUE(w.open(json::parse(std::string(R"({"objects": )") + kBay + "}")));
  w.frames(1);
  for (int i = 1; i <= 4; ++i) w.enter("Bay", "Wheels/W" + std::to_string(i));
  w.frames(2);  // hold starts
  w.frames(40);
  w.exit("Bay", "Wheels/W1");  // no further holds
  w.frames(1);
  auto errors = w.errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].rfind("error detectvehicle on Bay: Player1.manager is empty", 0), 0u) << errors[0];
  EXPECT_NE(w.tw.world->find("Bay"), nullptr);
}

}  // namespace
}  // namespace kovel
