#pragma once
// Brings up the analytics service and records the start of the game ("Game_Started").
#include "platform/Script.h"

namespace kovel {

class AnalyticsStartup : public Script {
 public:
  static constexpr const char* kTypeName = "AnalyticsStartup";

  void start() override;
};

}  // namespace kovel
