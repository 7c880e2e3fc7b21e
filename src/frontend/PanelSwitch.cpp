/*
 * Carries out one button press as a fixed sequence: hide, show, call an operation found by name,
 * then press the next switch in the chain.
 */
#include "frontend/PanelSwitch.h"

#include "platform/SceneFault.h"
#include "platform/ScriptType.h"
#include "platform/World.h"

namespace kovel {

void PanelSwitch::Press() {
  if (pressing_) throw SceneFault("PanelSwitch.then on " + object().path() + " leads back to itself");
  pressing_ = true;
  // Clears the flag on the way out even when callTarget or a later switch throws, so one failed
  // press does not block the next.
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{pressing_};

  // Hiding comes first, so an object in both lists ends up shown.
  for (std::size_t i = 0; i < hide.size(); ++i) hide[static_cast<long long>(i)].hide();
  for (std::size_t i = 0; i < show.size(); ++i) show[static_cast<long long>(i)].show();
  if (!call.empty()) callTarget();
  if (then) then->Press();
}

void PanelSwitch::callTarget() {
  // "Mainmenu1.Profile" gives script Mainmenu1 and operation Profile; without a dot the operation
  // name is empty.
  std::size_t dot = call.find('.');
  std::string scriptName = call.substr(0, dot);
  std::string opName = dot == std::string::npos ? "" : call.substr(dot + 1);
  Object& on = *target;
  for (Script* s : on.getAll<Script>()) {
    if (s->typeName() != scriptName) continue;
    const OpDesc* op = s->type()->op(opName);
    if (!op || op->arg != ArgKind::None)
      throw SceneFault("PanelSwitch.call \"" + call + "\" is not an operation without argument of " + scriptName);
    world().guarded(*s, [&] { op->call(*s, {}); });
    return;
  }
  throw SceneFault("PanelSwitch.call \"" + call + "\": " + on.path() + " has no script " + scriptName);
}

}  // namespace kovel
