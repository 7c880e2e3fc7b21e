// Every level driven from its set-up to its end by the autopilot on the window's physics, with
// only a player's inputs: START ENGINE pressed where it is drawn, then the pedals, the wheel and
// the on-screen BRAKE. Each must end with its key written, no failure and its starting health;
// free drive is driven for five minutes. Each level is a test case of its own, so they run in
// parallel. The game time and the health left are printed as a table row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "driving/FreeMode.h"
#include "driving/LevelState.h"
#include "driving/Player1.h"
#include "engine/BulletPhysics.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"
#include "runner/GameScripts.h"
#include "runner/Session.h"

namespace kovel {
namespace {

constexpr double kStep = 1.0 / 60;

struct AutopilotRun {
  BulletPhysics physics;
  Session session{std::string(KOVEL_ASSETS_DIR) + "/scenes", nullptr, kStep, gameScripts(), false,
                  SessionPhysics{&physics, [this](const DriverControls& c) {
                                   physics.setDriveInput({c.throttle, c.brake, c.steer, false});
                                 }}};
  std::vector<std::string> trace;
  std::vector<std::string> errors;

  explicit AutopilotRun(int level) {
    session.world().setTrace([this](const std::string& line) {
      trace.push_back(line);
      if (line.find(" error ") != std::string::npos) errors.push_back(line);
    });
    opened = session.open(scenes::kGameplay, level);
  }
  bool opened = false;

  bool command(const std::string& line) {
    std::string error;
    bool ok = session.command(line, error);
    EXPECT_TRUE(ok) << line << ": " << error;
    return ok;
  }
  bool traced(const std::string& text) const {
    for (auto& l : trace)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  Object* find(const std::string& path) { return session.world().find(path); }
  bool shown(const std::string& path) {
    Object* o = find(path);
    return o && o->shown();
  }
  double gameTime() { return ticksToSeconds(session.world().gameTime()); }
  // The health the player sees: the story's bar, free drive's picture fill.
  double health() {
    Object* car = find("PlayerCar");
    if (LevelNO == 20) return car->get<FreeMode>()->helthImage->fill();
    return car->get<Player1>()->currentHealth;
  }
  CarController& car() { return *find("PlayerCar")->get<CarController>(); }

  // The START ENGINE the level's set-up puts up: its instruction panel's, or the button alone.
  std::string engineButton() {
    for (int i = 1; i <= 10; ++i) {
      std::string p = "Panels/EngineLayer/Instruction" + std::to_string(i) + "/Ok";
      if (shown(p) && shown("Panels/EngineLayer/Instruction" + std::to_string(i))) return p;
    }
    return shown("Panels/EngineLayer/EngineButton") ? "Panels/EngineLayer/EngineButton" : "";
  }
  std::string where() {
    Vec3 p = find("PlayerCar")->position();
    char buf[160];
    std::snprintf(buf, sizeof buf, "at game time %.1f s the car is at (%.1f, %.1f)", gameTime(), p.x, p.z);
    return buf;
  }
};

class AutopilotDrive : public testing::TestWithParam<int> {};

TEST_P(AutopilotDrive, FromSetUpToTheEnd) {
  const int n = GetParam();
  AutopilotRun run(n);
  ASSERT_TRUE(run.opened);
  std::string button;
  for (int i = 0; i < 20 * 60 && (button = run.engineButton()).empty(); ++i) run.session.frames(1);
  ASSERT_FALSE(button.empty()) << "level " << n << ": no START ENGINE in 20 s";
  ASSERT_TRUE(run.command("press " + button));
  ASSERT_TRUE(run.command("autopilot on"));
  run.session.frames(1);
  const double startHealth = run.health();
  const double started = run.gameTime();
  const std::string key = "setting levels" + std::to_string(n) + " 1";
  const bool freeDrive = n == 20;
  const double limit = freeDrive ? 300 : 240;
  double finished = -1;
  while (run.gameTime() - started < limit && !run.car().failed()) {
    run.session.frames(30);
    if (!freeDrive && finished < 0 && run.shown("EndScreen/Completepanel")) finished = run.gameTime() - started;
    if (finished >= 0 && run.traced(key)) break;
  }
  EXPECT_FALSE(run.car().failed()) << "level " << n << ": failed; " << run.where();
  EXPECT_FALSE(run.shown("EndScreen/Failpanel")) << "level " << n;
  EXPECT_EQ(run.health(), startHealth) << "level " << n << ": " << run.where();
  EXPECT_TRUE(run.errors.empty()) << "level " << n << ": " << run.errors.front();
  if (freeDrive) {
    EXPECT_GE(run.gameTime() - started, 300) << run.where();
  } else {
    EXPECT_GE(finished, 0) << "level " << n << ": no completion panel; " << run.where();
    EXPECT_TRUE(run.traced(key)) << "level " << n << ": " << key << " not written";
  }
  std::printf("| %d | %.1f s | %g of %g |\n", n, freeDrive ? run.gameTime() - started : finished, run.health(),
              startHealth);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotDrive, testing::Range(0, 21),
                         [](const testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
}  // namespace kovel
