#pragma once
// The device as SDL gives it: vibration through haptics or gamepad rumble, links handed to the
// system's opener, quitting.
#include <functional>
#include <string>

#include "platform/Services.h"

namespace kovel {

class InputDevices;

class SdlDevice : public Device {
 public:
  explicit SdlDevice(InputDevices& input) : input_(input) {}
  void vibrate() override;
  // SDL_OpenURL reports success even when nothing opened. On Linux desktops the opener,
  // xdg-open, is started here instead, and its absence or its failure to find a browser is a
  // failure.
  bool openUrl(const std::string& url) override;
  void quit() override { quit_ = true; }
  // The window's part: the picture's path from its name, where one can be written.
  std::function<std::string(const std::string&)> picture;
  std::string savePicture(const std::string& name) override { return picture ? picture(name) : ""; }
  bool quitRequested() const { return quit_; }
  int vibrations() const { return vibrations_; }

 private:
  InputDevices& input_;
  bool quit_ = false;
  int vibrations_ = 0;
};

// Whether an executable `name` is in one of the ':'-separated folders of `path`.
bool findOnPath(const std::string& name, const std::string& path);

}  // namespace kovel
