#pragma once
// Free drive's health on the player car: each traffic car touched costs half of the health
// image's fill; an empty image fails the drive. Acts only at level number 20, whatever the
// level controller has done to enable it.
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sequence.h"
#include "platform/Widgets.h"

namespace kovel {

class FreeMode : public Script {
 public:
  static constexpr const char* kTypeName = "FreeMode";

  Ref<Object> FailPanel;
  Ref<Image> helthImage;  // fill 0 to 1: the health left; its start comes from the scene
  Ref<Object> ControllerButtons;  // the drive controls, taken away the moment the drive fails

  void onTriggerEnter(Object& other) override;
  // Free-drive failure. Nothing guards a second start: every hit at an empty image runs it.
  Sequence LeveFail();
};

}  // namespace kovel
