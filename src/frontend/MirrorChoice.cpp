#include "frontend/MirrorChoice.h"

#include "platform/Language.h"
#include "platform/MirrorSetting.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

namespace {
bool mirrorShown(const Settings& s) { return s.getInt(kRearMirrorKey, 1) != 0; }
}  // namespace

void MirrorChoice::awake() { mark(); }

void MirrorChoice::toggle() {
  world().settings().setInt(kRearMirrorKey, mirrorShown(world().settings()) ? 0 : 1);
  mark();
}

void MirrorChoice::mark() {
  const bool shown = mirrorShown(world().settings());
  button->selected = shown;
  // In English: the button's label is translated as it is drawn.
  button->label = shown ? N_("Mirror: on") : N_("Mirror: off");
}

}  // namespace kovel
