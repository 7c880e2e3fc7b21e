#include "driving/VoiceCaption.h"

#include "platform/ScriptType.h"

namespace kovel {

Sequence VoiceCaption::Show() {
  text->setText(caption);
  line->show();
  co_await wait(seconds);
  // A prompt spoken since has written its own words: the line is its now.
  if (text->text() == caption) line->hide();
}

void speak(Sound& voice) {
  voice.play();
  if (VoiceCaption* c = voice.object().get<VoiceCaption>()) {
    // Spoken again while its words stand: they stand their full time from now.
    c->stopAllSequences();
    c->run(c->Show());
  }
}

void registerVoiceCaption(ScriptRegistry& r) {
  r.add<VoiceCaption>("VoiceCaption")
      .field("line", &VoiceCaption::line)
      .field("text", &VoiceCaption::text)
      .field("caption", &VoiceCaption::caption)
      .field("seconds", &VoiceCaption::seconds)
      .op("Show", &VoiceCaption::Show);
}

}  // namespace kovel
