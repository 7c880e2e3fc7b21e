#pragma once
// The services the scripts reach through the world. Each has a headless implementation in
// platform/headless; the real ones live in engine/.
#include <functional>
#include <string>
#include <string_view>

namespace kovel {

class Sound;

// Sound output. The world tells it what the sound components do.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(Sound&) {}
  virtual void stop(Sound&) {}
  virtual void volumeChanged(Sound&) {}
  virtual void soundGone(Sound&) {}  // the component is being destroyed
  virtual void setListenerVolume(float) {}
};

// The advertising service's operations. One shared instance for the whole run.
enum class AdOp {
  ShowTopLeft,
  ShowTopRight,
  ShowBottomLeftRect,
  HideTopLeft,
  HideTopRight,
  HideBottomLeft,
  Interstitial,
};
const char* adOpName(AdOp op);

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void request(AdOp op) = 0;
};

// The device: vibration, links, quitting.
class Device {
 public:
  virtual ~Device() = default;
  virtual void vibrate() {}
  // Hands the address to the system as one argument. Only http and https reach here.
  virtual bool openUrl(const std::string& url) = 0;
  virtual void quit() = 0;
  // Writes the screen as it is next drawn to the picture `name` in the player's data folder: its
  // path, or "" where no picture can be written (no window, no data folder).
  virtual std::string savePicture(const std::string& /*name*/) { return ""; }
};

// Where debug and error lines go. Must accept lines from any thread.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void line(bool error, std::string_view text) = 0;
};

}  // namespace kovel
