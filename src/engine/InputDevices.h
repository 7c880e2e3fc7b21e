#pragma once
// The SDL side of input: the mouse acting as a finger, touches, the keyboard, gamepads (plugged
// in and out while playing), the accelerometer, and rumble. Turns SDL events into pointer events
// in window pixels (y up) and keeps the states the drive mapping reads.
#include <SDL2/SDL.h>

#include <bitset>
#include <map>
#include <vector>

#include "engine/InputMapping.h"

namespace kovel {

struct PointerEvent {
  enum Kind { Down, Move, Up } kind;
  long long id;  // kMouse for the mouse, otherwise the finger
  Vec2 position; // window pixels, y up
  Vec2 delta;    // window pixels moved, for Move
};

class InputDevices {
 public:
  static constexpr long long kMouse = -1;
  InputDevices();
  ~InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  // Takes the event if it is input. Pointer events come out through `out`.
  // `width` x `height`: the drawable's pixels, which pointer events are given in; `pixelsPerUnit`:
  // of the window's units, in which SDL gives mouse positions (touches come as fractions of it).
  bool handle(const SDL_Event& e, int width, int height, Vec2 pixelsPerUnit, std::vector<PointerEvent>& out);

  KeyDrive keys() const;
  PadDrive pad() const;
  bool hasGamepad() const { return !pads_.empty(); }
  // Sideways acceleration of the device (m/s^2), when it has an accelerometer.
  bool hasAccelerometer() const;
  float sidewaysAcceleration() const;
  // The gamepad buttons (SDL_GameControllerButton) pressed since the last call, in order.
  std::vector<int> takePadPresses();
  // A short buzz: the device's haptics, else the gamepad used last. False if neither exists.
  bool rumble(int milliseconds);

 private:
  void openPad(int deviceIndex);
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  SDL_JoystickID lastPad_ = -1;
  SDL_Sensor* accel_ = nullptr;
  SDL_Haptic* haptic_ = nullptr;
  bool mouseDown_ = false;
  std::vector<int> padPresses_;
  std::bitset<SDL_NUM_SCANCODES> held_;  // keys down, by scancode
};

}  // namespace kovel
