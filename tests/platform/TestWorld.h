#pragma once
// A small fixture for core tests: a world over headless services, built from inline scene JSON,
// with the trace kept as lines.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/SceneLoader.h"
#include "platform/ScriptType.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"

namespace kovel::test {

// A trace line without its real time, game time and frame ("REAL GAME FRAME "): what happened,
// the same from run to run.
inline std::string traceEvent(const std::string& line) {
  std::size_t p = 0;
  for (int i = 0; i < 3; ++i) p = line.find(' ', p) + 1;
  return line.substr(p);
}

// Scenes kept in memory by name.
class InlineScenes : public SceneLibrary {
 public:
  InlineScenes(const ScriptRegistry& r) : registry_(r) {}
  std::map<std::string, std::string> texts;
  std::unique_ptr<Scene> build(World& world, const std::string& name, std::string& error) override {
    auto it = texts.find(name);
    if (it == texts.end()) {
      error = "no scene " + name;
      return nullptr;
    }
    auto s = buildScene(world, registry_, name + ".json", it->second, error);
    if (s) s->name = name;
    return s;
  }

 private:
  const ScriptRegistry& registry_;
};

struct TestWorld {
  explicit TestWorld(const ScriptRegistry& r) : scenes(r) {}
  ScriptRegistry* registry = nullptr;
  HeadlessServices services;
  InlineScenes scenes;
  std::unique_ptr<World> world;
  std::vector<std::string> trace;  // "EVENT ARGS", without the times
  std::vector<std::string> timed;  // the whole lines

  World& make() {
    world = std::make_unique<World>(services.services(), scenes);
    world->setTrace([this](const std::string& line) {
      timed.push_back(line);
      trace.push_back(traceEvent(line));
    });
    return *world;
  }
  bool open(const std::string& name, const std::string& json) {
    scenes.texts[name] = json;
    if (!world) make();
    return world->openScene(name);
  }
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world->frame(secondsToTicks(dt));
  }
  bool saw(const std::string& line) const {
    for (auto& l : trace)
      if (l == line) return true;
    return false;
  }
  // The trace lines written since the last take().
  std::vector<std::string> take() {
    std::vector<std::string> out(trace.begin() + static_cast<long>(taken_), trace.end());
    taken_ = trace.size();
    return out;
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (auto& l : trace)
      if (l.rfind("error ", 0) == 0) out.push_back(l);
    return out;
  }

 private:
  std::size_t taken_ = 0;
};

}  // namespace kovel::test
