#pragma once
// The settings' choice of the side of the road: two buttons, the side driven on marked as chosen.
// The choice is stored at once (platform/RoadSide.h); the next level opened is built for it.
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class RoadSideChoice : public Script {
 public:
  static constexpr const char* kTypeName = "RoadSideChoice";

  Ref<Button> leftButton;
  Ref<Button> rightButton;

  // While the settings are open the marks follow what is stored, which a flag chosen in the
  // profile meanwhile may have changed.
  void update() override;
  void left();
  void right();

 private:
  void mark();
};

}  // namespace kovel
