// The passing lesson (lesson 25) played with the keys in the real window on the real physics: Up
// tapped to hold about 30 km/h, Left and Right to keep the car on a line across the road, past
// the cyclist while the centre line is still solid. Keeping to the middle of the lane squeezes
// by the rider (the serious fault `pass-close`, with the gap); out in the other lane the gap is
// wide but the line is solid (`pass-line`); steering at the rider knocks them down, the
// dangerous fault that ends the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "RealGame.h"
#include "driving/FaultLog.h"
#include "driving/LevelState.h"
#include "driving/RoadUser.h"
#include "engine/BulletPhysics.h"
#include "engine/Screenshot.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

constexpr float kSolidUntil = 160;  // m along the road (+Z) where the centre line breaks

struct Case {
  const char* name;
  float line;         // x the car is kept on (the lane's middle is 2, the rider rides at 3.4)
  const char* fault;  // the fault it earns
  bool hitsTheRider;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PassingWindow : public ::testing::TestWithParam<Case> {};

TEST_P(PassingWindow, TheKeysPassTheCyclist) {
  const Case c = GetParam();
  test::RealGame g;
  bool opened = g.open(640, 360);
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
  g.reopen(sceneOfLevel(kPassingLevel), kPassingLevel);
  const std::string engine = g.engineButton(20);
  ASSERT_FALSE(engine.empty()) << "no START ENGINE in 20 s";
  const std::size_t mark = g.trace.size();
  g.key(SDLK_RETURN);
  Object& car = g.find("PlayerCar");
  Object& rider = g.find("Levels/Level" + std::to_string(kPassingLevel) + "/Cyclist");
  auto* cc = car.get<CarController>();
  bool up = false, left = false, right = false;
  auto move = [](bool& held, bool want, SDL_Keycode k) {
    if (held != want) test::RealGame::hold(k, held = want);
  };
  bool shot = false;
  // Until the car is well past the rider, or the level ends.
  for (int i = 0; i < 60 * 60 && !cc->over() && car.position().z < rider.position().z + 12; ++i) {
    const float kmh = g.game->physics().carState().speed * 3.6f;
    move(up, kmh < 30, SDLK_UP);
    // A person's hands: towards the line chosen, the heading no more than 8 degrees off the road.
    const Vec3 fwd = car.rotation() * Vec3(0, 0, 1);
    const float heading = std::atan2(fwd.x, fwd.z);
    const float wanted = std::clamp(0.3f * (c.line - car.position().x), -0.14f, 0.14f);
    move(right, wanted - heading > 0.03f, SDLK_RIGHT);
    move(left, wanted - heading < -0.03f, SDLK_LEFT);
    g.frames(1);
    if (!shot && std::abs(car.position().z - rider.position().z) < 0.5f) {
      shot = true;
      // The moment to look at: KOVEL_TEST_SHOTS names a folder for the picture.
      if (const char* folder = std::getenv("KOVEL_TEST_SHOTS")) {
        std::string error;
        writePng(std::string(folder) + "/lesson25-" + c.name + ".png", readFramePixels(g.w, g.h), g.w, g.h, error);
      }
    }
  }
  for (SDL_Keycode k : {SDLK_UP, SDLK_LEFT, SDLK_RIGHT}) test::RealGame::hold(k, false);
  g.frames(1);
  ASSERT_LT(car.position().z, kSolidUntil) << "passed where the line is broken";
  // The rider set off as the engine started, with the examiner's word on it, spoken and written.
  EXPECT_TRUE(g.traced(mark, " play Sounds/Cyclist"));
  EXPECT_TRUE(g.traced(mark, " text Captions/Voice/Text Cyclist ahead. Pass only with room."));

  const auto& faults = car.get<FaultLog>()->faults();
  std::string kinds;
  for (const Fault& f : faults) kinds += f.kind + " ";
  const auto fault = std::find_if(faults.begin(), faults.end(), [&](const Fault& f) { return f.kind == c.fault; });
  ASSERT_NE(fault, faults.end()) << "no " << c.fault << "; there were: " << kinds;
  EXPECT_TRUE(g.traced(mark, std::string(" fault ") + c.fault + " ")) << "its trace line";
  if (c.hitsTheRider) {
    EXPECT_TRUE(cc->failed());
    EXPECT_EQ(g.find("EndScreen/Failpanel/Reason").get<Text>()->text(), "You hit a cyclist.");
    return;
  }
  EXPECT_FALSE(cc->failed()) << kinds;
  if (std::string(c.fault) == "pass-close") {
    // The gap between the car's side and the rider's, as kept: the lane's middle leaves a few
    // tenths of a metre.
    EXPECT_LT(fault->number("gap"), 0.8f);
    EXPECT_GT(fault->number("gap"), 0.0f);
  }
  // Out in the other lane there was room beside the rider.
  if (std::string(c.fault) == "pass-line") {
    for (const Fault& f : faults) EXPECT_NE(f.kind, "pass-close") << "gap " << f.number("gap");
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, PassingWindow,
                         ::testing::Values(Case{"InTheLane", 2.0f, "pass-close", false},
                                           Case{"OverTheSolidLine", -1.5f, "pass-line", false},
                                           Case{"AtTheRider", 3.4f, "cyclist", true}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kovel
