/*
 * Picks the sound file to play, swapping a voice clip for the one in the stored language when that
 * file is on disk.
 */
#include "platform/VoiceClips.h"

#include <filesystem>
#include <system_error>

#include "platform/Language.h"
#include "platform/Object.h"
#include "platform/Sound.h"
#include "platform/World.h"

namespace kovel {

std::string voiceClipIn(const std::string& soundsDir, std::string_view language, const std::string& clip) {
  if (language.empty() || language == "en" || clip.empty()) return clip;
  std::string local = std::string(language) + "/" + clip;
  std::error_code ec;
  // With the error_code, a path that can't be examined counts as no file and falls back to the
  // clip instead of throwing.
  return std::filesystem::is_regular_file(soundsDir + "/" + local, ec) ? local : clip;
}

std::string clipToPlay(const std::string& soundsDir, const Sound& sound) {
  if (!sound.voice) return sound.clip;
  const World& world = sound.object().world();
  if (!world.hasSettings()) return sound.clip;
  return voiceClipIn(soundsDir, storedLanguage(world.settings()), sound.clip);
}

}  // namespace kovel
