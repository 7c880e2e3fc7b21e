#pragma once
// Scene wiring for the menu's panels: a button calls one operation, and opening a panel often
// takes two things at once (the profile panel shows while the camera moves to it). A press
// hides `hide`, shows `show`, then calls `call` ("Script.operation", no argument) on `target`.
#include <string>

#include "platform/Ref.h"
#include "platform/Script.h"

namespace kovel {

class PanelSwitch : public Script {
 public:
  static constexpr const char* kTypeName = "PanelSwitch";

  RefList<Object> hide;
  RefList<Object> show;
  Ref<Object> target;  // may stay empty when `call` is empty
  std::string call;    // a registered operation without argument, or empty
  Ref<PanelSwitch> then;  // optional

  void Press();

 private:
  void callTarget();
  bool pressing_ = false;  // a chain of switches that loops back is refused
};

}  // namespace kovel
