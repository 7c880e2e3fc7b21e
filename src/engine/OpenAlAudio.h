#pragma once
// Sound output on OpenAL Soft: one source per sound component, files read with libsndfile
// (WAV or Ogg), music streamed in chunks, and the car's engine loop. A voice (a sound of kind
// "voice") played again while it is still speaking goes on rather than starting over. Without a
// device it plays on silently.
#include <memory>
#include <string>

#include "platform/Services.h"

namespace kovel {

// The world's sounds call it as they go, so it must outlive the world.
class OpenAlAudio : public AudioOutput {
 public:
  // Opens the default device. Never null: with no device the result plays on silently and
  // `problem` holds one line for the log (empty when all is well).
  static std::unique_ptr<OpenAlAudio> open(const std::string& soundsDir, std::string& problem);
  // For tests: on a loopback device (ALC_SOFT_loopback) rendered by renderLoopback.
  static std::unique_ptr<OpenAlAudio> openLoopback(const std::string& soundsDir, int sampleRate,
                                                   std::string& problem);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  void play(Sound& s) override;
  void stop(Sound& s) override;
  void volumeChanged(Sound& s) override;
  void soundGone(Sound& s) override;
  void setListenerVolume(float v) override;

  // The car's engine loop, once a frame: pitch follows engine01, gain runs from idleVolume to
  // maxVolume. `clip` is the file to loop (the car's engine clip).
  void updateEngine(bool running, float engine01, float maxVolume, float idleVolume);
  void setEngineClip(const std::string& clip);
  // Once a frame: one-shots that ended are marked stopped, streams are refilled.
  void update();

  // Whether a device is open (false: playing on silently).
  bool hasDevice() const;
  // Whether the clip file `name` (under the sounds folder, "ja/voice_stop.wav") has been read and
  // played from: which language a voice was spoken in.
  bool hasRead(const std::string& name) const;
  // Loopback only: renders `frames` stereo float frames into `out` (2 * frames floats).
  bool renderLoopback(float* out, int frames);
  // Where missing-file and device lines go (default: stderr).
  void setLog(LogSink* log);

 private:
  struct Impl;
  explicit OpenAlAudio(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kovel
