// Busy free drive on the real physics, headless, with the player's car on the autopilot: the
// traffic must not run into itself, run a red light or a stop sign, jam for good, or hit the
// player's car while it stands. Ten minutes of game time at full speed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driving/Autopilot.h"
#include "driving/FreeMode.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "driving/Traffic.h"
#include "engine/BulletPhysics.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"
#include "runner/GameScripts.h"
#include "runner/Session.h"

namespace kovel {
namespace {

constexpr double kStep = 1.0 / 60;

struct FreeDrive {
  BulletPhysics physics;
  Session session{std::string(KOVEL_ASSETS_DIR) + "/scenes",
                  nullptr,
                  kStep,
                  gameScripts(),
                  false,
                  SessionPhysics{&physics, [this](const DriverControls& c) {
                                   physics.setDriveInput({c.throttle, c.brake, c.steer, false});
                                 }}};
  std::vector<std::string> trace;

  FreeDrive() {
    session.world().setTrace([this](const std::string& line) {
      if (line.find(" jam ") != std::string::npos || line.find(" traffic ") != std::string::npos ||
          line.find(" error ") != std::string::npos)
        trace.push_back(line);
    });
  }
  bool start() {
    if (!session.open(scenes::kGameplay, 20)) return false;
    std::string button, error;
    for (int i = 0; i < 20 * 60 && (button = shownEngineButton(session.world())).empty(); ++i) session.frames(1);
    return !button.empty() && session.command("press " + button, error) && session.command("autopilot on", error);
  }
  Traffic& traffic() { return *session.world().find("Levels/Level20/TrafficDriver")->get<Traffic>(); }
  double gameTime() { return ticksToSeconds(session.world().gameTime()); }
};

TEST(TrafficSoak, BusyFreeDriveForTenMinutes) {
  const double seconds = std::getenv("KOVEL_SOAK_SECONDS") ? std::atof(std::getenv("KOVEL_SOAK_SECONDS")) : 600;
  FreeDrive run;
  ASSERT_TRUE(run.start());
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
