// Busy free drive on the real physics, headless, with the player's car on the autopilot: the
// traffic must not run into itself, run a red light or a stop sign, jam for good, or hit the
// player's car while it stands. Ten minutes of game time at full speed (KOVEL_SOAK_SECONDS to
// change it).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driving/Traffic.h"
#include "engine/FreeDriveRun.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

// The sanitizer build runs several times slower: two minutes there, ten in the release build.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSoakSeconds = 120;
#else
constexpr double kSoakSeconds = 600;
#endif

TEST(TrafficSoak, BusyFreeDriveForTenMinutes) {
  const double seconds = std::getenv("KOVEL_SOAK_SECONDS") ? std::atof(std::getenv("KOVEL_SOAK_SECONDS")) : kSoakSeconds;
  FreeDrive run;
  ASSERT_TRUE(run.open());
  ASSERT_TRUE(run.startEngine());
  Traffic& traffic = run.traffic();
  const auto wall = std::chrono::steady_clock::now();
  const double started = run.gameTime();
  double carSeconds = 0, sampled = 0;
  while (run.gameTime() - started < seconds) {
    run.session.frames(60);
    if (run.gameTime() - started > 5) carSeconds += traffic.driving(), ++sampled;
  }
  traceTraffic(run.session.world());
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  Traffic::Counts n = traffic.counts();
  std::printf("traffic soak: %.0f s of game time in %.1f s; %.1f cars on average; red %d, stop %d, jams %d (%d unresolved), "
              "hits %d, player hit standing %d; %d spawned, %d retired\n",
              run.gameTime() - started, took, carSeconds / sampled, n.redRun, n.stopRun, n.jams, n.unresolved,
              n.trafficHits, n.playerStandingHits, n.spawned, n.retired);
  for (auto& l : run.trace) std::printf("%s\n", l.c_str());
  int carLines = 0;
  for (auto& l : run.trace) {
    std::size_t at = l.find(" traffic Car");
    if (at == std::string::npos) continue;
    char name[16];
    double metres = 0;
    int stops = 0, hits = -1;
    EXPECT_EQ(std::sscanf(l.c_str() + at, " traffic %15s %lf %d %d", name, &metres, &stops, &hits), 4) << l;
    EXPECT_EQ(hits, 0) << l;
    ++carLines;
  }
  EXPECT_GE(carLines, 20) << "a line per traffic car at the end of the run";
  EXPECT_EQ(n.trafficHits, 0);
  EXPECT_EQ(n.redRun, 0);
  EXPECT_EQ(n.stopRun, 0);
  EXPECT_EQ(n.unresolved, 0);
  EXPECT_EQ(n.playerStandingHits, 0);
  EXPECT_GE(carSeconds / sampled, 19) << "busy traffic keeps about 20 cars on the roads";
  EXPECT_FALSE(run.session.world().find("PlayerCar")->get<CarController>()->failed());
}

}  // namespace
}  // namespace kovel
