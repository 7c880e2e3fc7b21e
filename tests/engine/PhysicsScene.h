#pragma once
// A world on the real physics, built from inline scene JSON, for the physics and vehicle tests.
// Scripts of type "Contacts" record the contacts the frame loop delivers to them.
#include <memory>
#include <string>
#include <vector>

#include "engine/BulletPhysics.h"
#include "platform/Script.h"
#include "platform/TestWorld.h"

namespace kovel::test {

class Contacts : public Script {
 public:
  static constexpr const char* kTypeName = "Contacts";
  // "enter OTHER", "exit OTHER", "collide OTHER", shared by every recorder of the scene.
  static inline std::vector<std::string>* log = nullptr;
  void note(const char* what, Object& o) {
    if (log) log->push_back(object().name() + " " + what + " " + o.name());
  }
  void onTriggerEnter(Object& o) override { note("enter", o); }
  void onTriggerExit(Object& o) override { note("exit", o); }
  void onCollision(Object& o) override { note("collide", o); }
};

struct PhysicsScene {
  PhysicsScene() : scenes(registry) {
    registry.add<Contacts>("Contacts");
    Contacts::log = &events;
  }
  ~PhysicsScene() {
    world.reset();
    Contacts::log = nullptr;
  }
  bool open(const std::string& json) {
    scenes.texts["scene"] = json;
    Services s = services.services();
    s.physics = &physics;
    world = std::make_unique<World>(s, scenes);
    return world->openScene("scene");
  }
  // Frames of 1/60 s: one physics step each.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(secondsToTicks(1.0 / 60.0));
  }
  void seconds(double s) { frames(int(s * 60 + 0.5)); }
  Object& at(const std::string& path) {
    Object* o = world->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }

  ScriptRegistry registry;
  HeadlessServices services;
  BulletPhysics physics;
  InlineScenes scenes;
  std::unique_ptr<World> world;
  std::vector<std::string> events;
};

}  // namespace kovel::test
