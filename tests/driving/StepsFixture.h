#pragma once
// A world with every driving script registered, for the tests of the car's checkpoint steps
// and prompts and of the scene's small scripts. Scenes come inline or from
// tests/data/driving-steps, optionally with extra objects appended.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "driving/Register.h"
#include "platform/TestWorld.h"

namespace kovel::test {

inline nlohmann::json stepsScene(const std::string& file) {
  std::ifstream in(std::string(KOVEL_TEST_DATA) + "/driving-steps/" + file);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

struct DrivingWorld {
  ScriptRegistry registry;
  TestWorld tw{registry};

  // Frames of `dt` with one physics step in each, so that times read off the frame count.
  explicit DrivingWorld(double dt = 0.05) : dt_(dt) { registerDrivingScripts(registry); }

  bool open(const nlohmann::json& scene) {
    tw.make();
    tw.world->setFixedStep(secondsToTicks(dt_));
    return tw.open("scene", scene.dump());
  }
  // The file's scene with `extra` objects added.
  bool open(const std::string& file, const nlohmann::json& extra) {
    auto scene = stepsScene(file);
    for (auto& o : extra) scene["objects"].push_back(o);
    return open(scene);
  }

  World& world() { return *tw.world; }
  Object& at(const std::string& path) {
    Object* o = tw.world->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  void frames(int n) { tw.frames(n, dt_); }
  void seconds(double s) { frames(static_cast<int>(s / dt_ + 0.5)); }
  // Delivered at the next physics step, as the physics would report it.
  void enter(const std::string& a, const std::string& b) { world().queueContact(ContactKind::Enter, at(a), at(b)); }
  void exit(const std::string& a, const std::string& b) { world().queueContact(ContactKind::Exit, at(a), at(b)); }

  // The trace lines written since the last call.
  std::vector<std::string> take() { return tw.take(); }
  bool saw(const std::string& line) const { return tw.saw(line); }
  std::vector<std::string> errors() const { return tw.errors(); }

 private:
  double dt_;
};

}  // namespace kovel::test
