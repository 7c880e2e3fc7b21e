/*
 * Turns SDL events into pointer and button events in the game's terms, and reads pad axes and tilt
 * when asked. The constructor opens only devices whose SDL subsystem is already running, so SDL
 * has to be initialised first and shut down after this object. Later pads come and go through
 * handle(), which keeps the table of open pads and the id of the last one used; axes() and
 * rumble() read both or one of these.
 */
#include "engine/InputDevices.h"

#include <algorithm>
#include <cmath>

namespace kovel {

InputDevices::InputDevices() {
  // Touches are handled as fingers; the mouse events SDL would make from them, and the touches it
  // would make from the mouse, would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
  if (SDL_WasInit(SDL_INIT_SENSOR))
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        // The first accelerometer that opens is kept. One that fails to open leaves null, and the
        // search goes on.
        accel_ = SDL_SensorOpen(i);
        if (accel_) break;
      }
  if (SDL_WasInit(SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
    haptic_ = SDL_HapticOpen(0);
    // A haptic device that cannot do the simple rumble is let go, so that rumble() falls through
    // to the gamepad.
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
      SDL_HapticClose(haptic_);
      haptic_ = nullptr;
    }
  }
}

InputDevices::~InputDevices() {
  for (auto& [id, p] : pads_) SDL_GameControllerClose(p);
  if (accel_) SDL_SensorClose(accel_);
  if (haptic_) SDL_HapticClose(haptic_);
}

void InputDevices::openPad(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* c = SDL_GameControllerOpen(index);
  if (!c) return;
  // A device index shifts as devices come and go. The instance id stays the same while the pad is
  // connected and is what later events carry, so the table is keyed by it.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // A pad present at start comes here twice, from the constructor and from SDL's own added event.
  // SDL counts the openings of one pad, so this close gives back only the second and the stored
  // handle stays open.
  if (pads_.count(id)) {
    SDL_GameControllerClose(c);
    return;
  }
  pads_[id] = c;
  lastPad_ = id;
}

bool InputDevices::handle(const SDL_Event& e, int w, int h, Vec2 unit, std::vector<PointerEvent>& out,
                          std::vector<ButtonEvent>& buttons, bool& focusLost) {
  // SDL counts y down from the top. In a drawable 720 high, y = 100 becomes 620.
  auto up = [h](float x, float y) { return Vec2(x, static_cast<float>(h) - y); };
  // Scaled to pixels before the flip, since h is in pixels: at 2 pixels a unit and h = 1440, a
  // mouse y of 100 becomes 1240.
  auto mouseAt = [&](int x, int y) { return up(static_cast<float>(x) * unit.x, static_cast<float>(y) * unit.y); };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // By the key's place (its scancode), as the binding table names keys; an event that gives
      // only the key's symbol (one pushed by a tool) is named from it.
      SDL_Scancode code = e.key.keysym.scancode;
      if (code == SDL_SCANCODE_UNKNOWN) code = SDL_GetScancodeFromKey(e.key.keysym.sym);
      const char* name = SDL_GetScancodeName(code);
      if (!name || !*name) return true;
      buttons.push_back({InputName{InputName::Key, name}, e.type == SDL_KEYDOWN, e.key.repeat != 0});
      return true;
    }
    case SDL_WINDOWEVENT:
      // A key released while another window had the keyboard never reports its release here.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost = true;
      // False although the loss was noted: the event is not used up here.
      return false;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      mouseDown_ = true;
      out.push_back({PointerEvent::Down, kMouse, mouseAt(e.button.x, e.button.y), {}});
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      // A release whose press was not seen here is dropped.
      if (!mouseDown_) return true;
      mouseDown_ = false;
      out.push_back({PointerEvent::Up, kMouse, mouseAt(e.button.x, e.button.y), {}});
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Sent whether or not the button is held. The movement is a difference, so its y only
      // changes sign and needs no offset by the height.
      out.push_back({PointerEvent::Move, kMouse, mouseAt(e.motion.x, e.motion.y),
                     Vec2(float(e.motion.xrel) * unit.x, -float(e.motion.yrel) * unit.y)});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vec2 p = up(e.tfinger.x * w, e.tfinger.y * h);
      PointerEvent::Kind k = e.type == SDL_FINGERDOWN ? PointerEvent::Down
                             : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                      : PointerEvent::Move;
      out.push_back({k, static_cast<long long>(e.tfinger.fingerId), p, Vec2(e.tfinger.dx * w, -e.tfinger.dy * h)});
      return true;
    }
    // Here `which` is a device index; in the removal event below it is an instance id.
    case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      // The pad used last was unplugged: the lowest remaining id takes its place, or -1 when none
      // is left.
      if (lastPad_ == e.cdevice.which) lastPad_ = pads_.empty() ? -1 : pads_.begin()->first;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      lastPad_ = e.cbutton.which;
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (name) buttons.push_back({InputName{InputName::Button, name}, e.type == SDL_CONTROLLERBUTTONDOWN, false});
      return true;
    }
    // The value is not taken from the event, as axes() reads the present state; the event only
    // marks the pad as the one in use.
    case SDL_CONTROLLERAXISMOTION: lastPad_ = e.caxis.which; return true;
    default: return false;
  }
}

std::vector<std::pair<std::string, float>> InputDevices::axes() const {
  std::vector<std::pair<std::string, float>> out;
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
    const auto axis = static_cast<SDL_GameControllerAxis>(a);
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    float value = 0;
    for (auto& [id, c] : pads_) {
      // SDL's axes run from -32768 to 32767, so full left comes out slightly past -1 and is
      // clamped below.
      float raw = SDL_GameControllerGetAxis(c, axis) / 32767.0f;
      float v = trigger ? deadZone(std::clamp(raw, 0.0f, 1.0f), 0.05f) : deadZone(std::clamp(raw, -1.0f, 1.0f));
      // With two pads at 0.4 and -0.7 the result is -0.7; they are not added up.
      if (std::abs(v) > std::abs(value)) value = v;
    }
    if (const char* name = SDL_GameControllerGetStringForAxis(axis)) out.emplace_back(name, value);
  }
  return out;
}

float InputDevices::sidewaysAcceleration() const {
  if (!accel_) return 0;
  float v[3] = {0, 0, 0};
  if (SDL_SensorGetData(accel_, v, 3) != 0) return 0;
  // Held in landscape, turning the device like a wheel moves gravity along its long axis (y).
  return v[1];
}

bool InputDevices::rumble(int ms) {
  if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.6f, static_cast<Uint32>(ms)) == 0) return true;
  auto it = pads_.find(lastPad_);
  if (it == pads_.end() && !pads_.empty()) it = pads_.begin();
  // The pad may have no motors, in which case SDL refuses and the result is false.
  if (it != pads_.end()) return SDL_GameControllerRumble(it->second, 0x9000, 0xC000, static_cast<Uint32>(ms)) == 0;
  return false;
}

}  // namespace kovel
