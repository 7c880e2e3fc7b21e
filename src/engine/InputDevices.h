#pragma once
// The SDL side of input: the mouse acting as a finger, touches, the keyboard, gamepads (plugged
// in and out while playing), the accelerometer, and rumble. Turns SDL events into pointer events
// in window pixels (y up) and named key and pad-button presses and releases ("key:Up", "pad:a"),
// and reads the pads' axes and the tilt the session's drive mapping takes.
#include <SDL2/SDL.h>

#include <map>
#include <vector>

#include "platform/Bindings.h"
#include "platform/InputMapping.h"
#include "platform/ScreenLayer.h"

namespace kovel {

// A key or pad button going down (`repeat`: the key's own repeat while held) or up.
struct ButtonEvent {
  InputName input;
  bool down = true;
  bool repeat = false;
};

class InputDevices {
 public:
  static constexpr long long kMouse = kMousePointer;
  InputDevices();
  ~InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  // Takes the event if it is input. Pointer events come out through `out`, keys and pad buttons
  // through `buttons`; `focusLost` is set when the window lost the keyboard (what was held is let
  // go: its release never comes here). `width` x `height`: the drawable's pixels, which pointer
  // events are given in; `pixelsPerUnit`: of the window's units, in which SDL gives mouse
  // positions (touches come as fractions of it).
  bool handle(const SDL_Event& e, int width, int height, Vec2 pixelsPerUnit, std::vector<PointerEvent>& out,
              std::vector<ButtonEvent>& buttons, bool& focusLost);

  // Each pad axis, by its binding name ("leftx", "righttrigger"...): the pads' reading furthest
  // from rest, after the dead zone, triggers 0..1 and sticks -1..1.
  std::vector<std::pair<std::string, float>> axes() const;
  bool hasGamepad() const { return !pads_.empty(); }
  // Sideways acceleration of the device (m/s^2), when it has an accelerometer.
  bool hasAccelerometer() const { return accel_ != nullptr; }
  float sidewaysAcceleration() const;
  // A short buzz: the device's haptics, else the gamepad used last. False if neither exists.
  bool rumble(int milliseconds);

 private:
  void openPad(int deviceIndex);
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  SDL_JoystickID lastPad_ = -1;
  SDL_Sensor* accel_ = nullptr;
  SDL_Haptic* haptic_ = nullptr;
  bool mouseDown_ = false;
};

}  // namespace kovel
