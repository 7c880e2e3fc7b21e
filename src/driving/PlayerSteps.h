#pragma once
// The car's checkpoint steps and sign prompts, and the driving scene's smaller scripts
// (lIGHTS, detectvehicle, Checkpoint, Checkpoint1, FreeMode), registered by name.
#include "platform/ScriptType.h"
#include "driving/Player1.h"

namespace kovel {

// The 49 checkpoint steps and 16 prompts as operations of Player1.
void registerPlayer1Steps(ScriptType<Player1>& t);
// lIGHTS, detectvehicle, Checkpoint, Checkpoint1 and FreeMode with their fields and sequences.
void registerDrivingExtras(ScriptRegistry& r);

}  // namespace kovel
