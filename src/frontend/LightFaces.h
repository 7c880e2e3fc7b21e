#pragma once
// The settings' choice of traffic-light face: standard, or high contrast (each lit lamp in a
// white rim). Stored at once under the lights' key; the chosen button wears the gold ring.
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class LightFaces : public Script {
 public:
  static constexpr const char* kTypeName = "LightFaces";

  Ref<Button> standardButton;
  Ref<Button> highContrastButton;

  void start() override;  // marks the stored choice
  void Standard();
  void HighContrast();

 private:
  void choose(bool highContrast);
  void mark(bool highContrast);
};

}  // namespace kovel
