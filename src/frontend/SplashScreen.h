#pragma once
// The splash screen: shows for 2 s of game time, then opens the main menu. It puts back the
// stored control scheme and music volume first.
#include "platform/Script.h"

namespace kovel {

class SplashScreen : public Script {
 public:
  static constexpr const char* kTypeName = "Splash1";

  void start() override;
  Sequence loading();
};

}  // namespace kovel
