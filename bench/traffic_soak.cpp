// Busy free drive headless on the window's physics, the player's car on the autopilot, for an
// hour of game time: the traffic's counts (collisions between traffic cars, red lights and stop
// signs run, jams and unresolved jams, the player's car hit while it stood) and what the traffic
// costs a physics step per car (the same drive with no traffic against busy traffic).
//
//   build/release/traffic_soak [--seconds 3600]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchOptions.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "driving/Traffic.h"
#include "engine/BulletPhysics.h"
#include "game/GameScripts.h"
#include "runner/Session.h"

namespace {

using namespace kovel;
using Clock = std::chrono::steady_clock;
constexpr double kStep = 1.0 / 60;

struct Drive {
  BulletPhysics physics;
  Session session{std::string(KOVEL_ASSETS_DIR) + "/scenes", nullptr, kStep, gameScripts(), false,
                  SessionPhysics{&physics, [this](const DriverControls& c) {
                                   physics.setDriveInput({c.throttle, c.brake, c.steer, false});
                                 }}};
  // Seconds of wall time for `seconds` of game time, with the traffic setting `traffic`.
  double run(int traffic, double seconds) {
    std::string error, button;
    session.command("set Traffic int " + std::to_string(traffic), error);
    if (!session.open(scenes::kGameplay, 20)) return -1;
    for (int i = 0; i < 20 * 60 && (button = shownEngineButton(session.world())).empty(); ++i) session.frames(1);
    if (button.empty() || !session.command("press " + button, error) || !session.command("autopilot on", error)) return -1;
    auto t0 = Clock::now();
    session.frames(static_cast<long long>(seconds / kStep));
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
  Traffic* traffic() {
    Object* o = session.world().find("Levels/Level20/TrafficDriver");
    return o ? o->get<Traffic>() : nullptr;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bench::Options args(argc, argv,
                            "usage: traffic_soak [--seconds 3600]\n"
                            "  --seconds  game time of busy free drive, the player's car on the autopilot\n",
                            {"seconds"});
  double seconds = args.number("seconds", 3600);
  constexpr double kCostRun = 120;
  double none = Drive().run(0, kCostRun);
  Drive busy;
  double all = busy.run(2, kCostRun);
  int cars = busy.traffic() ? busy.traffic()->driving() : 0;
  double steps = kCostRun / kStep;
  std::printf("traffic step cost: %.1f us per car per physics step (%d cars; %.1f against %.1f ms a step)\n",
              cars ? (all - none) / steps / cars * 1e6 : 0.0, cars, all / steps * 1e3, none / steps * 1e3);
  Drive soak;
  double wall = soak.run(2, seconds);
  Traffic* t = soak.traffic();
  if (!t || wall < 0) {
    std::printf("free drive did not start\n");
    return 1;
  }
  traceTraffic(soak.session.world());
  Traffic::Counts n = t->counts();
  std::printf("busy free drive, %.0f s of game time in %.1f s: collisions between traffic cars %d, red lights run %d, "
              "stop signs run %d, jams %d (unresolved %d), player's car hit standing %d; %d cars placed, %d taken away\n",
              seconds, wall, n.trafficHits, n.redRun, n.stopRun, n.jams, n.unresolved, n.playerStandingHits, n.spawned,
              n.retired);
  return n.trafficHits || n.redRun || n.stopRun || n.unresolved || n.playerStandingHits ? 1 : 0;
}
