// Checkpoint markers with their own script: the car's body passes once.
#include <gtest/gtest.h>

#include "StepsFixture.h"
#include "platform/Physics.h"

namespace kovel {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// Drives bodies into checkpoint markers and compares the exact, ordered trace of what their
// scripts did. SetUp opens the scene, runs one frame and drains the trace, so each test starts
// from an empty one. pass queues an entry and runs the frame that delivers it; take then returns
// the new lines and empties the trace for the next pass.
const char* kMarkers = R"({"objects": [
  {"name": "Ding", "sound": {}},
  {"name": "Body", "tag": "Player"},
  {"name": "Traffic", "tag": "Car"},
  {"name": "Hider", "collider": {"trigger": true},
   "scripts": [{"type": "Checkpoint", "fields": {"checkpoints": [], "CheckPointsnd": "Ding"}}]},
  {"name": "Swapper", "collider": {"trigger": true},
   "children": [{"name": "Ring"}, {"name": "Done", "shown": false}],
   "scripts": [{"type": "Checkpoint1", "fields": {"checkpoints": ["Hider"], "CheckPointsnd": "Ding"}}]},
  {"name": "Bare", "scripts": [{"type": "Checkpoint", "fields": {"CheckPointsnd": "Ding"}}]}
]})";

struct MarkerFixture : ::testing::Test {
  test::DrivingWorld w;
  void SetUp() override {
    ASSERT_TRUE(w.open(json::parse(kMarkers)));
    w.frames(1);
    w.take();
  }
  void pass(const std::string& marker, const std::string& by = "Body") {
    w.enter(marker, by);
    w.frames(1);
  }
  bool boxOn(const std::string& marker) { return w.at(marker).get<BoxCollider>()->enabled(); }
};

TEST_F(MarkerFixture, CheckpointSoundsSwitchesOffAndHidesOnce) {
  pass("Hider");
  EXPECT_EQ(w.take(), (Lines{"play Ding", "hide Hider"}));
  EXPECT_FALSE(boxOn("Hider"));
  // The marker is now hidden with its box off, so a second entry must add no line at all.
  pass("Hider");
  EXPECT_EQ(w.take(), Lines{});
}

TEST_F(MarkerFixture, Checkpoint1SwapsItsChildrenStaysAndDoesNotFireAgain) {
  pass("Swapper");
  EXPECT_EQ(w.take(), (Lines{"play Ding", "hide Swapper/Ring", "show Swapper/Done"}));
  EXPECT_FALSE(boxOn("Swapper"));
  // Only the children swap here. The marker itself stays shown, so the box being off is what keeps
  // the second pass silent.
  EXPECT_TRUE(w.at("Swapper").shown());
  pass("Swapper");
  EXPECT_EQ(w.take(), Lines{}) << "its volume is off";
}

TEST_F(MarkerFixture, OtherBodiesPassThrough) {
  for (const char* marker : {"Hider", "Swapper"}) {
    SCOPED_TRACE(marker);
    pass(marker, "Traffic");
    EXPECT_EQ(w.take(), Lines{});
    // An ignored body must leave the box on, or the player could no longer trigger the marker
    // afterwards.
    EXPECT_TRUE(boxOn(marker));
  }
}

TEST_F(MarkerFixture, AMarkerWithoutBoxVolumeIsOneErrorAfterItsSound) {
  pass("Bare");
  auto lines = w.take();
  // A fatal check, because the lines below index both entries.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "play Ding");
  // Searching backwards from position 0 can match only at the start, so this compares a prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(lines[1].rfind("error Checkpoint on Bare: its object has no BoxCollider", 0), 0u) << lines[1];
  EXPECT_TRUE(w.at("Bare").shown());
}

}  // namespace
}  // namespace kovel
