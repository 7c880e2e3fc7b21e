#pragma once
// An audio source on a scene object.
#include <string>

#include "platform/Component.h"

namespace kovel {

class Sound : public Component {
 public:
  static constexpr const char* kTypeName = "Sound";
  ~Sound() override;
  const std::string& typeName() const override;

  void play();
  void stop();
  float volume() const { return volume_; }
  void setVolume(float v);
  bool playing() const { return playing_; }

  // Set by the scene.
  std::string clip;        // file under assets/sounds
  bool loop = false;
  bool playOnStart = false;  // starts with its object's scene-start work
  bool streamed = false;     // music: streamed rather than loaded whole
  // A spoken prompt: played again while it is still speaking, it goes on rather than starting
  // over, so a prompt asked for on many frames is heard once through.
  bool voice = false;

  void setInitialVolume(float v) { volume_ = v; }
  void markStopped() { playing_ = false; }  // a one-shot that ran out

 private:
  float volume_ = 1.0f;
  bool playing_ = false;
};

}  // namespace kovel
