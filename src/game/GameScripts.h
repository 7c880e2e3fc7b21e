#pragma once
#include "platform/ScriptType.h"

namespace kovel {
// Every script of the game, registered.
const ScriptRegistry& gameScripts();
}  // namespace kovel
