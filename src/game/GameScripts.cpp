/*
 * Builds one registry of driving and front-end scripts on the first call; later calls return it.
 */
#include "game/GameScripts.h"

#include "driving/Register.h"
#include "frontend/Register.h"

namespace kovel {

const ScriptRegistry& gameScripts() {
  static const ScriptRegistry registry = [] {
    ScriptRegistry r;
    registerDrivingScripts(r);
    registerFrontendScripts(r);
    return r;
  }();
  return registry;
}

}  // namespace kovel
