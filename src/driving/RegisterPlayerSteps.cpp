#include "driving/Checkpoint.h"
#include "driving/CheckpointChains.h"
#include "driving/FreeMode.h"
#include "driving/PlayerSteps.h"
#include "driving/RoadGuide.h"
#include "driving/LevelController.h"
#include "driving/ParkingBay.h"
#include "driving/TrafficLight.h"

namespace kovel {

void registerCarRulesSteps(ScriptType<CarRules>& t) {
  // Checkpoint steps, by the names the lesson table gives them: the letter case is part of the
  // name (checkpointL8i and checkpointl8i are two steps).
  for (const CheckpointStepRow& row : kCheckpointSteps)
    t.sequenceOp(row.step, [&row](CarRules& car) { return car.checkpointStep(row); });
  // Sign and signal prompts.
  t.op("YeieldSign", &CarRules::YieldSign);
  t.op("Dontenter", &CarRules::Dontenter);
  t.op("Hitpng", &CarRules::Hitpng);
  t.op("RedHitpng", &CarRules::RedHitpng);
  t.op("hitred", &CarRules::hitred);
  t.op("RoadBendSignL", &CarRules::RoadBendSignL);
  t.op("RoadBendSignR", &CarRules::RoadBendSignR);
  t.op("NOuTurnSign", &CarRules::NOuTurnSign);
  t.op("NoLeft", &CarRules::NoLeft);
  t.op("NoRight", &CarRules::NoRight);
  t.op("roundchowk", &CarRules::roundchowk);
  t.op("Trafic1L3", &CarRules::Trafic1L3);
  t.op("Trafic2L3", &CarRules::Trafic2L3);
  t.op("Trafic3L3", &CarRules::Trafic3L3);
  t.op("Trafic1L10", &CarRules::Trafic1L10);
  t.op("Trafic2L10", &CarRules::Trafic2L10);
}

void registerDrivingExtras(ScriptRegistry& r) {
  r.add<TrafficLight>("lIGHTS")
      .field("Red", &TrafficLight::Red)
      .field("Green", &TrafficLight::Green)
      .field("Yellow", &TrafficLight::Yellow)
      .field("Rims", &TrafficLight::Rims)
      .op("LightingSettings", &TrafficLight::LightingSettings);
  r.add<ParkingBay>("detectvehicle")
      .field("collisionCount", &ParkingBay::collisionCount)
      .field("panel", &ParkingBay::panel)
      .op("parkings", &ParkingBay::parkings);
  r.add<Checkpoint>("Checkpoint")
      .field("checkpoints", &Checkpoint::checkpoints)
      .field("CheckPointsnd", &Checkpoint::CheckPointsnd);
  r.add<SwappingCheckpoint>("Checkpoint1")
      .field("checkpoints", &SwappingCheckpoint::checkpoints)
      .field("CheckPointsnd", &SwappingCheckpoint::CheckPointsnd);
  r.add<FreeMode>("FreeMode")
      .field("FailPanel", &FreeMode::FailPanel)
      .field("helthImage", &FreeMode::helthImage)
      .field("ControllerButtons", &FreeMode::ControllerButtons)
      .op("LeveFail", &FreeMode::LeveFail);
  r.add<SpeedReadout>("SpeedReadout");
  r.add<RoadGuide>("RoadGuide")
      .field("game", &RoadGuide::game)
      .field("Routes", &RoadGuide::Routes)
      .field("Speedometer", &RoadGuide::Speedometer)
      .field("Radar", &RoadGuide::Radar)
      .field("RadarTarget", &RoadGuide::RadarTarget)
      .field("radarPixelsPerMetre", &RoadGuide::radarPixelsPerMetre)
      .field("BackToRoad", &RoadGuide::BackToRoad)
      .op("BackToRoad", &RoadGuide::backToRoad);
}

}  // namespace kovel
