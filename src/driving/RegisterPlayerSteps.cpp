/*
 * Binds the many small named steps and prompts of CarRules, and then a set of smaller scripts of
 * the driving scene. The first function extends a type entry that its caller has already created,
 * while the second creates its entries itself from the registry. Both only record names and member
 * pointers; no step is run here.
 */
#include "driving/Checkpoint.h"
#include "driving/FreeMode.h"
#include "driving/PlayerSteps.h"
#include "driving/RoadGuide.h"
#include "driving/LevelController.h"
#include "driving/ParkingBay.h"
#include "driving/TrafficLight.h"

namespace kovel {

// Takes the entry by reference, so the operations land on the caller's "Player1" type. Each string
// equals its member's name except "YeieldSign", which is bound to YieldSign. A new step needs its
// own line here, since nothing derives the names from a pattern.
void registerCarRulesSteps(ScriptType<CarRules>& t) {
  // Checkpoint steps: the letter case is part of the name (checkpointL8i and checkpointl8i
  // are two steps).
  t.op("checkpointL4i", &CarRules::checkpointL4i);
  t.op("checkpointL4ii", &CarRules::checkpointL4ii);
  t.op("checkpointL4iii", &CarRules::checkpointL4iii);
  t.op("checkpointL4iv", &CarRules::checkpointL4iv);
  t.op("checkpointL4v", &CarRules::checkpointL4v);
  t.op("checkpointL4vi", &CarRules::checkpointL4vi);
  t.op("checkpointL5i", &CarRules::checkpointL5i);
  t.op("checkpointL5ii", &CarRules::checkpointL5ii);
  t.op("checkpointL5iii", &CarRules::checkpointL5iii);
  t.op("checkpointL5iv", &CarRules::checkpointL5iv);
  t.op("checkpointL5v", &CarRules::checkpointL5v);
  t.op("checkpointL5vi", &CarRules::checkpointL5vi);
  t.op("checkpointL6i", &CarRules::checkpointL6i);
  t.op("checkpointL6ii", &CarRules::checkpointL6ii);
  t.op("checkpointL6iii", &CarRules::checkpointL6iii);
  t.op("checkpointL6iv", &CarRules::checkpointL6iv);
  t.op("checkpointL6v", &CarRules::checkpointL6v);
  t.op("checkpointL6vi", &CarRules::checkpointL6vi);
  // This series has eight steps, i to viii, where the L4, L5 and L6 series have six each.
  t.op("checkpointL7i", &CarRules::checkpointL7i);
  t.op("checkpointL7ii", &CarRules::checkpointL7ii);
  t.op("checkpointL7iii", &CarRules::checkpointL7iii);
  t.op("checkpointL7iv", &CarRules::checkpointL7iv);
  t.op("checkpointL7v", &CarRules::checkpointL7v);
  t.op("checkpointL7vi", &CarRules::checkpointL7vi);
  t.op("checkpointL7vii", &CarRules::checkpointL7vii);
  t.op("checkpointL7viii", &CarRules::checkpointL7viii);
  t.op("checkpointL8i", &CarRules::checkpointL8i);
  t.op("checkpointL8ii", &CarRules::checkpointL8ii);
  t.op("checkpointL8iii", &CarRules::checkpointL8iii);
  t.op("checkpointL8iv", &CarRules::checkpointL8iv);
  t.op("checkpointL8v", &CarRules::checkpointL8v);
  t.op("checkpointL8vi", &CarRules::checkpointL8vi);
  // The lower-case series stops at v while the upper-case one goes on to vi, so the two do not
  // pair up one to one.
  t.op("checkpointl8i", &CarRules::checkpointl8i);
  t.op("checkpointl8ii", &CarRules::checkpointl8ii);
  t.op("checkpointl8iii", &CarRules::checkpointl8iii);
  t.op("checkpointl8iv", &CarRules::checkpointl8iv);
  t.op("checkpointl8v", &CarRules::checkpointl8v);
  // The digits run together here: checkpointL101 is also the beginning of checkpointL1010,
  // checkpointL1011 and checkpointL1012, which are four separate operations. Searching or
  // replacing by the shorter name touches all of them.
  t.op("checkpointL101", &CarRules::checkpointL101);
  t.op("checkpointL102", &CarRules::checkpointL102);
  t.op("checkpointL103", &CarRules::checkpointL103);
  t.op("checkpointL104", &CarRules::checkpointL104);
  t.op("checkpointL105", &CarRules::checkpointL105);
  t.op("checkpointL106", &CarRules::checkpointL106);
  t.op("checkpointL107", &CarRules::checkpointL107);
  t.op("checkpointL108", &CarRules::checkpointL108);
  t.op("checkpointL109", &CarRules::checkpointL109);
  t.op("checkpointL1010", &CarRules::checkpointL1010);
  t.op("checkpointL1011", &CarRules::checkpointL1011);
  t.op("checkpointL1012", &CarRules::checkpointL1012);
  // Sign and signal prompts.
  t.op("YeieldSign", &CarRules::YieldSign);
  t.op("Dontenter", &CarRules::Dontenter);
  // "Hitpng" is an operation here and a field on LevelController. The two belong to different
  // types and are bound separately.
  t.op("Hitpng", &CarRules::Hitpng);
  t.op("RedHitpng", &CarRules::RedHitpng);
  t.op("hitred", &CarRules::hitred);
  t.op("RoadBendSignL", &CarRules::RoadBendSignL);
  t.op("RoadBendSignR", &CarRules::RoadBendSignR);
  t.op("NOuTurnSign", &CarRules::NOuTurnSign);
  t.op("NoLeft", &CarRules::NoLeft);
  t.op("NoRight", &CarRules::NoRight);
  t.op("roundchowk", &CarRules::roundchowk);
  // Three of these end in L3 and two in L10, so Trafic1L3 and Trafic1L10 are different methods in
  // spite of the shared beginning.
  t.op("Trafic1L3", &CarRules::Trafic1L3);
  t.op("Trafic2L3", &CarRules::Trafic2L3);
  t.op("Trafic3L3", &CarRules::Trafic3L3);
  t.op("Trafic1L10", &CarRules::Trafic1L10);
  t.op("Trafic2L10", &CarRules::Trafic2L10);
}

// Adds seven independent types, each in its own chain, so one can be changed without affecting the
// next.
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
  // "Checkpoint" and "Checkpoint1" offer the same two field names, but each binds them to members
  // of its own class. A field added to one does not appear on the other.
  r.add<Checkpoint>("Checkpoint")
      .field("checkpoints", &Checkpoint::checkpoints)
      .field("CheckPointsnd", &Checkpoint::CheckPointsnd);
  r.add<SwappingCheckpoint>("Checkpoint1")
      .field("checkpoints", &SwappingCheckpoint::checkpoints)
      .field("CheckPointsnd", &SwappingCheckpoint::CheckPointsnd);
  // "helthImage" and "LeveFail" are spelt this way in the class as well, so correcting a member's
  // name must leave the string as it is.
  r.add<FreeMode>("FreeMode")
      .field("FailPanel", &FreeMode::FailPanel)
      .field("helthImage", &FreeMode::helthImage)
      .field("ControllerButtons", &FreeMode::ControllerButtons)
      .op("LeveFail", &FreeMode::LeveFail);
  // Registered by name alone: this entry offers no field to set and no operation to call.
  r.add<SpeedReadout>("SpeedReadout");
  // "BackToRoad" is used twice, once as a field and once as an operation. C++ does not allow a
  // data member and a method of one class to share a name, so the method is backToRoad and only
  // the strings are equal.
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
