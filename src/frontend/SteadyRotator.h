#pragma once
// Turntable: turns the object about its own vertical axis at `speed` degrees per second of game
// time (negative turns the other way).
#include "platform/Script.h"

namespace kovel {

class SteadyRotator : public Script {
 public:
  static constexpr const char* kTypeName = "camerarotator";

  float speed = 0;  // degrees per second

  void update() override;
};

}  // namespace kovel
