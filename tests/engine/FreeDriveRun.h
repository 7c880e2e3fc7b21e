#pragma once
// Free drive on the window's physics, headless: the shipped scene at level 20, with its
// traffic, the player's car driven the way a player drives it; and the session under it.
#include <string>
#include <vector>

#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "driving/Traffic.h"
#include "engine/BulletPhysics.h"
#include "game/GameScripts.h"
#include "runner/Session.h"

namespace kovel {

// The shipped scenes in a headless session whose car runs on Bullet, at 1/60 s a frame.
struct PhysicsRun {
  static constexpr double kStep = 1.0 / 60;
  BulletPhysics physics;
  Session session{std::string(KOVEL_ASSETS_DIR) + "/scenes",
                  nullptr,
                  kStep,
                  gameScripts(),
                  false,
                  SessionPhysics{&physics, [this](const DriverControls& c) {
                                   physics.setDriveInput({c.throttle, c.brake, c.steer, false});
                                 }}};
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
