/*
 * Answers from the scene's objects as they stand at the call and keeps nothing between calls, so a
 * caller has to ask again to see a change.
 */
#include "driving/LevelRun.h"

#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
bool shown(World& world, const std::string& path) {
  Object* o = world.find(path);
  return o && o->shown();
}
}  // namespace

std::string shownEngineButton(World& world) {
  for (int i = 1; i <= 10; ++i) {
    std::string panel = "Panels/EngineLayer/Instruction" + std::to_string(i);
    // An Ok counts only while its panel is shown too; with several up, the lowest number wins.
    if (shown(world, panel + "/Ok") && shown(world, panel)) return panel + "/Ok";
  }
  return shown(world, "Panels/EngineLayer/EngineButton") ? "Panels/EngineLayer/EngineButton" : "";
}

LevelEnd levelEnd(World& world) {
  // Completion is tested before failure, and the marking sheet after it, so a failed test reads
  // Failed even with its sheet up.
  if (shown(world, "EndScreen/Completepanel")) return LevelEnd::Completed;
  Object* car = world.find("PlayerCar");
  CarController* cc = car ? car->get<CarController>() : nullptr;
  if ((cc && cc->failed()) || shown(world, "EndScreen/Failpanel")) return LevelEnd::Failed;
  // The driving test's marking sheet stands in the end panels' place.
  if (shown(world, "TestScreen/Sheet")) return LevelEnd::Completed;
  return LevelEnd::Playing;
}

}  // namespace kovel
