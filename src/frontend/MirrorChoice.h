#pragma once
// The settings' rear-view mirror button: it turns the mirror on or off, says which it is, and is
// marked while the mirror is on. Stored at once (kRearMirrorKey); the mirror is on until turned off.
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class MirrorChoice : public Script {
 public:
  static constexpr const char* kTypeName = "MirrorChoice";
  Ref<Button> button;

  void awake() override;
  void toggle();

 private:
  void mark();
};

}  // namespace kovel
