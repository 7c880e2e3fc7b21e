#include "driving/Register.h"

#include "platform/ScriptType.h"

namespace kovel {

void registerDrivingScripts(ScriptRegistry& registry) { (void)registry; }

}  // namespace kovel
