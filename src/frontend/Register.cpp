#include "frontend/Register.h"

#include "platform/ScriptType.h"

namespace kovel {

void registerFrontendScripts(ScriptRegistry& registry) { (void)registry; }

}  // namespace kovel
