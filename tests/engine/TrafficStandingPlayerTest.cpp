// Busy free drive on the real physics with the player's car standing still where the traffic
// must get round it: at free drive's stop line, in the middle of a straight, on the roundabout's
// ring; on both sides of the road. The cross traffic goes through the junction beside it, the
// cars behind pass it when the other lane is clear, or wait and go another way; no jam stands
// 60 s, no car touches the player's car or another, none runs a red light or a stop sign.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/FreeDriveRun.h"
#include "platform/Physics.h"

namespace kovel {
namespace {

struct StandingCase {
  const char* what;
  Vec3 at;  // where the player's car stands, driven on the right
  float yaw;
  double seconds;
};

void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.what; }

class PlayerStanding : public testing::TestWithParam<StandingCase> {};

TEST_P(PlayerStanding, TrafficGetsRoundWithoutJammingOrTouching) {
  const StandingCase& k = GetParam();
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "on the left" : "on the right");
    FreeDrive run;
    std::string error;
    ASSERT_TRUE(run.session.command(std::string("set DriveOnLeft int ") + (left ? "1" : "0"), error)) << error;
    ASSERT_TRUE(run.open(2));
    run.session.frames(2);
    Object& player = *run.session.world().find("PlayerCar");
    player.setPosition(left ? Vec3(-k.at.x, k.at.y, k.at.z) : k.at);
    player.setRotation(glm::angleAxis(glm::radians(left ? -k.yaw : k.yaw), Vec3(0, 1, 0)));
    // A car the player's car was put onto touches it at once: not what is tested.
    run.session.frames(int(1 / FreeDrive::kStep));
    const int putOn = run.traffic().counts().playerStandingHits;
    for (int f = 0; f < k.seconds / FreeDrive::kStep; ++f) run.session.frames(1);
    const Vec3 stood = player.position();
    const Traffic::Counts n = run.traffic().counts();
    EXPECT_EQ(n.unresolved, 0) << k.what << ": " << n.jams << " jams";
    EXPECT_EQ(n.playerStandingHits, putOn) << k.what;
    EXPECT_EQ(n.trafficHits, 0) << k.what;
    EXPECT_EQ(n.redRun, 0) << k.what;
    EXPECT_EQ(n.stopRun, 0) << k.what;
    EXPECT_LT(glm::length(stood - (left ? Vec3(-k.at.x, k.at.y, k.at.z) : k.at)), 0.5f) << k.what << ": pushed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    FreeDrive, PlayerStanding,
    testing::Values(
        // Free drive's start lane (north, to a stop sign at the T by the town's west edge), its
        // nose at the line.
        StandingCase{"at the stop line 100 s", Vec3(-64, 0.63f, -9.6f), 0, 100},
        StandingCase{"at the stop line 200 s", Vec3(-64, 0.63f, -9.6f), 0, 200},
        // The road south of the crossroads, going north to its light, halfway along.
        StandingCase{"in the middle of a straight", Vec3(2, 0.63f, -33), 0, 100},
        // The road from the crossroads east to the roundabout, its way on from the west.
        StandingCase{"on the road to the roundabout", Vec3(27, 0.63f, -2), 90, 100},
        // On the ring, in the middle of its lane on its east side, going round.
        StandingCase{"on the roundabout's ring", Vec3(75.5f, 0.63f, 0), 0, 100}),
    [](const testing::TestParamInfo<StandingCase>& i) { return "Case" + std::to_string(i.index); });

}  // namespace
}  // namespace kovel
