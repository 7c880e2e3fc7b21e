// Free drive's health image and its failure sequence.
#include <gtest/gtest.h>

#include "StepsFixture.h"
#include "driving/LevelState.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// Puts a car into contact with other objects and checks the health image, the immediate end of the
// drive and the delayed fail panel. The health image must stay first in the object list, because
// its starting fill is set by index. FreeDrive sets the global level before opening the scene and
// puts it back to 0 when destroyed, so no level leaks into the next test. Its hit method queues
// one entry, runs a frame and returns the lines that frame added.
json scene(double fill) {
  auto s = json::parse(R"({"objects": [
    {"name": "Health", "image": {}},
    {"name": "FailPanel", "shown": false},
    {"name": "Controls"},
    {"name": "Traffic", "tag": "Car"},
    {"name": "Sign", "tag": "Player"},
    {"name": "Car", "body": {}, "car": {},
     "scripts": [{"type": "FreeMode", "fields": {"FailPanel": "FailPanel", "helthImage": "Health",
                                                 "ControllerButtons": "Controls"}}]}
  ]})");
  s["objects"][0]["image"]["fill"] = fill;
  return s;
}

// A free-drive car at `level` with its health image starting at `fill`.
struct FreeDrive {
  test::DrivingWorld w;
  FreeDrive(int level, double fill) {
    LevelNO = level;
    // A constructor cannot use the fatal ASSERT form, which returns from the function, so a failed
    // open is only recorded here.
    EXPECT_TRUE(w.open(scene(fill)));
    w.frames(1);
    w.take();
  }
  ~FreeDrive() { LevelNO = 0; }
  Lines hit(const char* other = "Traffic") {
    w.enter("Car", other);
    w.frames(1);
    return w.take();
  }
  float fill() { return w.at("Health").get<Image>()->fill(); }
};

const Lines kFailAfter3s = {"listener 0", "show FailPanel", "ad interstitial", "ad show-top-left"};

TEST(FreeMode, TwoContactsFromFullOrFrom08EmptyTheImageAndFail) {
  struct {
    double start;
    // The fill as the trace prints it. One contact costs 0.5, so 0.8 leaves 0.3; the second
    // contact would go below zero and stops at 0.
    const char* afterFirst;
  } const rows[] = {{1.0, "0.5"}, {0.8, "0.3"}};
  for (auto& row : rows) {
    SCOPED_TRACE(row.start);
    FreeDrive d(20, row.start);
    EXPECT_EQ(d.hit(), Lines{std::string("fill Health ") + row.afterFirst});
    EXPECT_FALSE(d.w.at("FailPanel").shown());
    // The drive ends at once: no more input, no controls; the panel comes later.
    EXPECT_EQ(d.hit(), (Lines{"fill Health 0", "drag Car 2", "hide Controls"}));
    EXPECT_TRUE(d.w.at("Car").get<CarController>()->failed());
    // Sixty frames make 3 s, so each lasts 0.05 s. After 59 nothing may have happened yet.
    d.w.frames(59);
    EXPECT_EQ(d.w.take(), Lines{});
    d.w.frames(1);  // 3 s after the failing contact
    EXPECT_EQ(d.w.take(), kFailAfter3s);
    EXPECT_TRUE(d.w.at("FailPanel").shown());
  }
}

TEST(FreeMode, EveryContactAtAnEmptyImageFailsAgain) {
  FreeDrive d(20, 0.5);
  EXPECT_EQ(d.hit(), (Lines{"fill Health 0", "drag Car 2", "hide Controls"}));
  EXPECT_EQ(d.hit(), (Lines{"fill Health 0", "drag Car 2", "hide Controls"}));
  EXPECT_EQ(d.fill(), 0.0f);
  d.w.frames(60);
  int panels = 0;
  // Each comparison adds 1 when true. Both failures keep their own delay, so the panel is shown
  // twice.
  for (auto& l : d.w.take()) panels += l == "show FailPanel";
  EXPECT_EQ(panels, 2);
}

TEST(FreeMode, AStoryLevelIgnoresTrafficCarContacts) {
  FreeDrive d(3, 1.0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.hit(), Lines{});
  EXPECT_EQ(d.fill(), 1.0f);
  // 100 frames are 5 s, well past the 3 s after which a failure would show its panel.
  d.w.frames(100);
  EXPECT_FALSE(d.w.saw("show FailPanel"));
}

TEST(FreeMode, OnlyTrafficCarsCostHealth) {
  FreeDrive d(20, 1.0);
  // Sign has the tag Player rather than Car, so the contact leaves the fill alone.
  EXPECT_EQ(d.hit("Sign"), Lines{});
  EXPECT_EQ(d.fill(), 1.0f);
}

}  // namespace
}  // namespace kovel
