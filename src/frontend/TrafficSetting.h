#pragma once
// The settings' traffic row: None, Light and Busy, the one in force drawn as chosen. Stored as
// "Traffic" (int: 0 none, 1 light, 2 busy, the default), read by free drive's traffic.
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class TrafficSetting : public Script {
 public:
  static constexpr const char* kTypeName = "TrafficSetting";
  RefList<Button> Choices;  // in the order of the stored number

  void awake() override;
  void Choose(int level);

 private:
  void mark();
};

}  // namespace kovel
