#pragma once
// The car's checkpoint steps and sign prompts, and the driving scene's smaller scripts
// (TrafficLight, ParkingBay, Checkpoint, SwappingCheckpoint, FreeMode), registered by name.
#include "platform/ScriptType.h"
#include "driving/CarRules.h"

namespace kovel {

// The 49 checkpoint steps and 16 prompts as operations of CarRules.
void registerCarRulesSteps(ScriptType<CarRules>& t);
// TrafficLight, ParkingBay, Checkpoint, SwappingCheckpoint and FreeMode with their fields and sequences.
void registerDrivingExtras(ScriptRegistry& r);

}  // namespace kovel
