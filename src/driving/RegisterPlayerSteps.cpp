#include "driving/Checkpoint.h"
#include "driving/CheckpointChains.h"
#include "driving/FreeMode.h"
#include "driving/PlayerSteps.h"
#include "driving/RoadGuide.h"
#include "driving/gameplay1.h"
#include "driving/detectvehicle.h"
#include "driving/lIGHTS.h"

namespace kovel {

void registerPlayer1Steps(ScriptType<Player1>& t) {
  // Checkpoint steps, by the names the lesson table gives them: the letter case is part of the
  // name (checkpointL8i and checkpointl8i are two steps).
  for (const CheckpointStepRow& row : kCheckpointSteps)
    t.sequenceOp(row.step, [&row](Player1& car) { return car.checkpointStep(row); });
  // Sign and signal prompts.
  t.op("YeieldSign", &Player1::YeieldSign);
  t.op("Dontenter", &Player1::Dontenter);
  t.op("Hitpng", &Player1::Hitpng);
  t.op("RedHitpng", &Player1::RedHitpng);
  t.op("hitred", &Player1::hitred);
  t.op("RoadBendSignL", &Player1::RoadBendSignL);
  t.op("RoadBendSignR", &Player1::RoadBendSignR);
  t.op("NOuTurnSign", &Player1::NOuTurnSign);
  t.op("NoLeft", &Player1::NoLeft);
  t.op("NoRight", &Player1::NoRight);
  t.op("roundchowk", &Player1::roundchowk);
  t.op("Trafic1L3", &Player1::Trafic1L3);
  t.op("Trafic2L3", &Player1::Trafic2L3);
  t.op("Trafic3L3", &Player1::Trafic3L3);
  t.op("Trafic1L10", &Player1::Trafic1L10);
  t.op("Trafic2L10", &Player1::Trafic2L10);
}

void registerDrivingExtras(ScriptRegistry& r) {
  r.add<lIGHTS>("lIGHTS")
      .field("Red", &lIGHTS::Red)
      .field("Green", &lIGHTS::Green)
      .field("Yellow", &lIGHTS::Yellow)
      .field("Rims", &lIGHTS::Rims)
      .op("LightingSettings", &lIGHTS::LightingSettings);
  r.add<detectvehicle>("detectvehicle")
      .field("collisionCount", &detectvehicle::collisionCount)
      .field("panel", &detectvehicle::panel)
      .op("parkings", &detectvehicle::parkings);
  r.add<Checkpoint>("Checkpoint")
      .field("checkpoints", &Checkpoint::checkpoints)
      .field("CheckPointsnd", &Checkpoint::CheckPointsnd);
  r.add<Checkpoint1>("Checkpoint1")
      .field("checkpoints", &Checkpoint1::checkpoints)
      .field("CheckPointsnd", &Checkpoint1::CheckPointsnd);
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
