#pragma once
// The settings' language and speed-unit buttons: each press steps to the next language (stored in
// "Language") or switches km/h and mph (stored in "SpeedUnits"); the buttons show the choice, the
// language in its own name.
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class LanguageChoice : public Script {
 public:
  static constexpr const char* kTypeName = "LanguageChoice";

  Ref<Button> languageButton;
  Ref<Button> unitsButton;

  void update() override;
  void nextLanguage();
  void switchUnits();
};

}  // namespace kovel
