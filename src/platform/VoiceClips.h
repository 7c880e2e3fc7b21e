#pragma once
// Which file a spoken prompt is read from. tools/make_sounds.sh speaks every prompt in each
// language the game speaks: English beside the other sounds (sounds/voice_stop.wav), every other
// language in a folder of its code (sounds/ja/voice_stop.wav), with the words of each clip in
// that folder's voice_words.tsv. The clip a scene names, after the left-hand mirror's swaps, is
// looked for in the language's folder first; English is the fallback.
#include <string>
#include <string_view>

namespace kovel {

class Sound;

// The clip under `soundsDir` that speaks `clip` in `language`: "<language>/<clip>" where that
// file exists, else `clip` itself.
std::string voiceClipIn(const std::string& soundsDir, std::string_view language, const std::string& clip);

// The clip `sound` plays: a voice in its world's stored language, any other sound as named.
std::string clipToPlay(const std::string& soundsDir, const Sound& sound);

}  // namespace kovel
