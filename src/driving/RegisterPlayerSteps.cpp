#include "driving/Checkpoint.h"
#include "driving/FreeMode.h"
#include "driving/PlayerSteps.h"
#include "driving/RoadGuide.h"
#include "driving/gameplay1.h"
#include "driving/detectvehicle.h"
#include "driving/lIGHTS.h"

namespace kovel {

void registerPlayer1Steps(ScriptType<Player1>& t) {
  // Checkpoint steps: the letter case is part of the name (checkpointL8i and checkpointl8i
  // are two steps).
  t.op("checkpointL4i", &Player1::checkpointL4i);
  t.op("checkpointL4ii", &Player1::checkpointL4ii);
  t.op("checkpointL4iii", &Player1::checkpointL4iii);
  t.op("checkpointL4iv", &Player1::checkpointL4iv);
  t.op("checkpointL4v", &Player1::checkpointL4v);
  t.op("checkpointL4vi", &Player1::checkpointL4vi);
  t.op("checkpointL5i", &Player1::checkpointL5i);
  t.op("checkpointL5ii", &Player1::checkpointL5ii);
  t.op("checkpointL5iii", &Player1::checkpointL5iii);
  t.op("checkpointL5iv", &Player1::checkpointL5iv);
  t.op("checkpointL5v", &Player1::checkpointL5v);
  t.op("checkpointL5vi", &Player1::checkpointL5vi);
  t.op("checkpointL6i", &Player1::checkpointL6i);
  t.op("checkpointL6ii", &Player1::checkpointL6ii);
  t.op("checkpointL6iii", &Player1::checkpointL6iii);
  t.op("checkpointL6iv", &Player1::checkpointL6iv);
  t.op("checkpointL6v", &Player1::checkpointL6v);
  t.op("checkpointL6vi", &Player1::checkpointL6vi);
  t.op("checkpointL7i", &Player1::checkpointL7i);
  t.op("checkpointL7ii", &Player1::checkpointL7ii);
  t.op("checkpointL7iii", &Player1::checkpointL7iii);
  t.op("checkpointL7iv", &Player1::checkpointL7iv);
  t.op("checkpointL7v", &Player1::checkpointL7v);
  t.op("checkpointL7vi", &Player1::checkpointL7vi);
  t.op("checkpointL7vii", &Player1::checkpointL7vii);
  t.op("checkpointL7viii", &Player1::checkpointL7viii);
  t.op("checkpointL8i", &Player1::checkpointL8i);
  t.op("checkpointL8ii", &Player1::checkpointL8ii);
  t.op("checkpointL8iii", &Player1::checkpointL8iii);
  t.op("checkpointL8iv", &Player1::checkpointL8iv);
  t.op("checkpointL8v", &Player1::checkpointL8v);
  t.op("checkpointL8vi", &Player1::checkpointL8vi);
  t.op("checkpointl8i", &Player1::checkpointl8i);
  t.op("checkpointl8ii", &Player1::checkpointl8ii);
  t.op("checkpointl8iii", &Player1::checkpointl8iii);
  t.op("checkpointl8iv", &Player1::checkpointl8iv);
  t.op("checkpointl8v", &Player1::checkpointl8v);
  t.op("checkpointL101", &Player1::checkpointL101);
  t.op("checkpointL102", &Player1::checkpointL102);
  t.op("checkpointL103", &Player1::checkpointL103);
  t.op("checkpointL104", &Player1::checkpointL104);
  t.op("checkpointL105", &Player1::checkpointL105);
  t.op("checkpointL106", &Player1::checkpointL106);
  t.op("checkpointL107", &Player1::checkpointL107);
  t.op("checkpointL108", &Player1::checkpointL108);
  t.op("checkpointL109", &Player1::checkpointL109);
  t.op("checkpointL1010", &Player1::checkpointL1010);
  t.op("checkpointL1011", &Player1::checkpointL1011);
  t.op("checkpointL1012", &Player1::checkpointL1012);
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
