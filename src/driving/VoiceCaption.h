#pragma once
// The words of a voice prompt on screen while it is spoken: a script on the prompt's sound
// object that writes its caption into the shared caption line, shows the line and hides it again
// after `seconds`, unless a later prompt has taken the line over by then.
#include <string>

#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sequence.h"
#include "platform/Sound.h"
#include "platform/Widgets.h"

namespace kovel {

class ScriptRegistry;

class VoiceCaption : public Script {
 public:
  static constexpr const char* kTypeName = "VoiceCaption";

  Ref<Object> line;  // the caption bar, shown while the words stand
  Ref<Text> text;    // the bar's text
  std::string caption;
  float seconds = 2.5f;  // game time the words stay

  Sequence Show();
};

// Plays `voice` and, where its object carries a VoiceCaption, shows its words.
void speak(Sound& voice);

void registerVoiceCaption(ScriptRegistry& registry);

}  // namespace kovel
