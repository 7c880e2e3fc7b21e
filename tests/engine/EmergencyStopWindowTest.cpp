// The emergency stop (lesson 27) played with the keys in the real window on the real physics: Up
// held to about 40 km/h, then, once the examiner calls "Stop!", Space after a given delay, or
// never. Braking at once stops the car short of the child with no fault; braking late still
// stops it but is the driving fault `slow-reaction`, with the delay in its numbers; never braking
// runs into the child, the dangerous fault that ends the level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "RealGame.h"
#include "driving/FaultLog.h"
#include "driving/LevelState.h"
#include "driving/RunOut.h"
#include "engine/BulletPhysics.h"
#include "engine/Screenshot.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

struct Case {
  const char* name;
  double brakeAfter;     // s from the call to Space; negative: never
  const char* fault;     // the one fault it earns, or "" for none
  bool hitsTheChild;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EmergencyStopWindow : public ::testing::TestWithParam<Case> {};

TEST_P(EmergencyStopWindow, TheKeysAnswerTheCall) {
  const Case c = GetParam();
  test::RealGame g;
  bool opened = g.open(640, 360);
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
  g.reopen(sceneOfLevel(kEmergencyStopLevel), kEmergencyStopLevel);
  const std::string engine = g.engineButton(20);
  ASSERT_FALSE(engine.empty()) << "no START ENGINE in 20 s";
  g.key(SDLK_RETURN);
  const std::size_t mark = g.trace.size();
  const std::string root = "Levels/Level" + std::to_string(kEmergencyStopLevel);
  Object& child = g.find(root + "/Child");
  const RunOut& runOut = *child.get<RunOut>();
  auto kmh = [&] { return g.game->physics().carState().speed * 3.6f; };

  // Up held to 40 km/h and let go again, until the call.
  bool up = false;
  int frame = 0;
  for (; frame < 60 * 60 && runOut.state() == RunOut::State::Waiting; ++frame) {
    const bool want = kmh() < 40;
    if (want != up) test::RealGame::hold(SDLK_UP, up = want);
    g.frames(1);
  }
  test::RealGame::hold(SDLK_UP, false);
  ASSERT_NE(runOut.state(), RunOut::State::Waiting) << "no call in 60 s";
  EXPECT_TRUE(g.traced(mark, " play " + std::string("Sounds/Stop"))) << "the examiner's voice";
  EXPECT_TRUE(g.traced(mark, " text Captions/Voice/Text Stop!")) << "its caption";
  const float atTheCall = kmh();
  EXPECT_GT(atTheCall, 30) << "km/h at the call";

  // Space after the case's delay, held until the car stands or the level ends.
  auto* cc = g.find("PlayerCar").get<CarController>();
  bool shot = false;
  for (int i = 0; i < 20 * 60 && !cc->over(); ++i) {
    if (c.brakeAfter >= 0 && i == std::lround(c.brakeAfter * 60)) test::RealGame::hold(SDLK_SPACE, true);
    g.frames(1);
    if (!shot && (kmh() < 0.5f || cc->failed()) && runOut.state() != RunOut::State::Called) {
      shot = true;
      // The moment to look at: KOVEL_TEST_SHOTS names a folder for the picture.
      if (const char* folder = std::getenv("KOVEL_TEST_SHOTS")) {
        std::string error;
        writePng(std::string(folder) + "/lesson27-" + c.name + ".png", readFramePixels(g.w, g.h), g.w, g.h, error);
      }
      if (!cc->failed()) break;
    }
  }
  test::RealGame::hold(SDLK_SPACE, false);
  g.frames(1);

  const auto& faults = g.find("PlayerCar").get<FaultLog>()->faults();
  std::string kinds;
  for (const Fault& f : faults) kinds += f.kind + " ";
  if (c.hitsTheChild) {
    EXPECT_TRUE(cc->failed()) << "drove on into the child";
    EXPECT_TRUE(g.find("EndScreen/Failpanel").shown());
    EXPECT_EQ(g.find("EndScreen/Failpanel/Reason").get<Text>()->text(), "You hit a person on foot.");
    EXPECT_TRUE(g.traced(mark, " fault pedestrian ")) << kinds;
    EXPECT_EQ(runOut.state(), RunOut::State::Down);
    return;
  }
  EXPECT_FALSE(cc->failed()) << kinds;
  // Stopped short of the child, who stands in the lane in front of the car.
  const Vec3 car = g.find("PlayerCar").position(), p = child.position();
  EXPECT_LT(kmh(), 0.5f);
  EXPECT_GT(p.z - car.z, 3.0f) << "m from the car's centre to the child";
  ASSERT_EQ(faults.size(), std::string(c.fault).empty() ? 0u : 1u) << kinds;
  if (!faults.empty()) {
    EXPECT_EQ(faults[0].kind, c.fault);
    EXPECT_NEAR(faults[0].number("seconds"), c.brakeAfter, 0.25) << "the delay, as measured";
    EXPECT_NEAR(faults[0].number("speed"), atTheCall, 1.0f) << "km/h at the call";
  }
}

INSTANTIATE_TEST_SUITE_P(Delays, EmergencyStopWindow,
                         ::testing::Values(Case{"AtOnce", 0.3, "", false}, Case{"Late", 1.8, "slow-reaction", false},
                                           Case{"Never", -1, "", true}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kovel
