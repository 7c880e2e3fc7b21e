#pragma once
// A world with every front-end script registered, over headless services, for the tests of the
// front end's scripts. Scenes are inline JSON; frames are 50 ms so times read off the count.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/Register.h"
#include "platform/TestWorld.h"

namespace kovel::test {

struct FrontendWorld {
  ScriptRegistry registry;
  TestWorld tw{registry};

  explicit FrontendWorld(double dt = 0.05) : dt_(dt) {
    registerFrontendScripts(registry);
    tw.make();
  }
  ~FrontendWorld() { tw.services.analytics.join(); }

  // Makes `name` loadable; the first one added is opened.
  void add(const std::string& name, const nlohmann::json& scene) { tw.scenes.texts[name] = scene.dump(); }
  bool open(const std::string& name, const nlohmann::json& scene) {
    add(name, scene);
    return tw.world->openScene(name);
  }

  World& world() { return *tw.world; }
  Settings& settings() { return *tw.services.settings; }
  Object& at(const std::string& path) {
    Object* o = tw.world->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& script(const std::string& path) {
    T* s = at(path).get<T>();
    if (!s) throw std::runtime_error(path + " has no such script");
    return *s;
  }
  void frames(int n) { tw.frames(n, dt_); }
  void seconds(double s) { frames(static_cast<int>(s / dt_ + 0.5)); }

  // The trace lines ("EVENT ARGS") written since the last call.
  std::vector<std::string> take() { return tw.take(); }
  bool saw(const std::string& line) const { return tw.saw(line); }
  int count(const std::string& line) const {
    int n = 0;
    for (auto& l : tw.trace) n += l == line;
    return n;
  }
  // Game time, in seconds, of the first trace line that reads `line`; -1 if none.
  double gameTimeOf(const std::string& line) const {
    for (std::size_t i = 0; i < tw.trace.size(); ++i)
      if (tw.trace[i] == line) {
        const std::string& t = tw.timed[i];
        std::size_t a = t.find(' ') + 1;
        return std::stod(t.substr(a, t.find(' ', a) - a));
      }
    return -1;
  }
  std::vector<std::string> errors() const { return tw.errors(); }

 private:
  double dt_;
};

}  // namespace kovel::test
