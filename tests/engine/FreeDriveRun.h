#pragma once
// Free drive on the window's physics, headless: the shipped scene at level 20, with its
// traffic, the player's car driven the way a player drives it; and the session under it.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "driving/Traffic.h"
#include "engine/BulletPhysics.h"
#include "game/GameScripts.h"
#include "runner/Session.h"

namespace kovel {

// The shipped scenes (or another folder's) in a headless session whose car runs on Bullet, at
// 1/60 s a frame, with the runner's lines and the waits a driven test needs.
struct PhysicsRun {
  static constexpr double kStep = 1.0 / 60;
  BulletPhysics physics;
  Session session;

  explicit PhysicsRun(const std::string& scenesDir = std::string(KOVEL_ASSETS_DIR) + "/scenes")
      : session{scenesDir, nullptr, kStep, gameScripts(), false,
                SessionPhysics{&physics, [this](const DriverControls& c) {
                                 physics.setDriveInput({c.throttle, c.brake, c.steer, false});
                               }}} {}

  // A runner line, which must run.
  void command(const std::string& line) {
    std::string error;
    EXPECT_TRUE(session.command(line, error)) << line << ": " << error;
  }
  Object& find(const std::string& path) {
    Object* o = session.world().find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  // Game seconds run until `done` holds, at most `limit`; false if it never did.
  template <class F>
  bool runUntil(double limit, F&& done) {
    for (int i = 0; i < std::lround(limit / kStep); ++i) {
      if (done()) return true;
      session.frames(1);
    }
    return done();
  }
};

struct FreeDrive : PhysicsRun {
  std::vector<std::string> trace;  // the traffic's lines and errors

  FreeDrive() {
    session.world().setTrace([this](const std::string& line) {
      if (line.find(" jam ") != std::string::npos || line.find(" traffic ") != std::string::npos ||
          line.find(" error ") != std::string::npos)
        trace.push_back(line);
    });
  }
  // The level set up, its engine not yet started; `traffic` is the stored setting.
  bool open(int traffic = 2) {
    std::string error;
    return session.command("set Traffic int " + std::to_string(traffic), error) && session.open(scenes::kGameplay, 20);
  }
  // START ENGINE pressed where it is drawn, once it shows (within 20 s).
  bool pressEngine() {
    std::string button, error;
    for (int i = 0; i < 20 * 60 && (button = shownEngineButton(session.world())).empty(); ++i) session.frames(1);
    return !button.empty() && session.command("press " + button, error);
  }
  // The engine started, and the autopilot driving.
  bool startEngine() {
    std::string error;
    return pressEngine() && session.command("autopilot on", error);
  }
  Traffic& traffic() { return *session.world().find("Levels/Level20/TrafficDriver")->get<Traffic>(); }
  Object& car(int i) { return *session.world().find("Levels/Level20/Traffic/Car" + std::to_string(i)); }
  double gameTime() { return ticksToSeconds(session.world().gameTime()); }
};

}  // namespace kovel
