#include "engine/InputDevices.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include "engine/WebPage.h"
#endif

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
        accel_ = SDL_SensorOpen(i);
        if (accel_) break;
      }
  if (SDL_WasInit(SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
    haptic_ = SDL_HapticOpen(0);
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
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (pads_.count(id)) {
    SDL_GameControllerClose(c);
    return;
  }
  pads_[id] = c;
  lastPad_ = id;
}

bool InputDevices::handle(const SDL_Event& e, int w, int h, Vec2 unit, std::vector<PointerEvent>& out) {
  auto up = [h](float x, float y) { return Vec2(x, static_cast<float>(h) - y); };
  auto mouseAt = [&](int x, int y) { return up(static_cast<float>(x) * unit.x, static_cast<float>(y) * unit.y); };
  switch (e.type) {
    // Keys are followed here and also handed on (Escape, Enter, the arrows work the menus too).
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.scancode < SDL_NUM_SCANCODES) held_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
      return false;
    case SDL_WINDOWEVENT:
      // A key released while another window had the keyboard never reports its release here.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.reset();
      return false;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      mouseDown_ = true;
      out.push_back({PointerEvent::Down, kMouse, mouseAt(e.button.x, e.button.y), {}});
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (!mouseDown_) return true;
      mouseDown_ = false;
      out.push_back({PointerEvent::Up, kMouse, mouseAt(e.button.x, e.button.y), {}});
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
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
    case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      if (lastPad_ == e.cdevice.which) lastPad_ = pads_.empty() ? -1 : pads_.begin()->first;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      lastPad_ = e.cbutton.which;
      padPresses_.push_back(e.cbutton.button);
      return true;
    case SDL_CONTROLLERAXISMOTION: lastPad_ = e.caxis.which; return true;
    default: return false;
  }
}

KeyDrive InputDevices::keys() const {
  // From the key events themselves rather than SDL's own key table, so that events a test or a
  // remote input tool pushes drive the car as a keyboard does.
  const auto& k = held_;
  KeyDrive d;
  d.up = k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_W];
  d.down = k[SDL_SCANCODE_DOWN] || k[SDL_SCANCODE_S];
  d.left = k[SDL_SCANCODE_LEFT] || k[SDL_SCANCODE_A];
  d.right = k[SDL_SCANCODE_RIGHT] || k[SDL_SCANCODE_D];
  d.brake = k[SDL_SCANCODE_SPACE];
  return d;
}

PadDrive InputDevices::pad() const {
  PadDrive d;
  for (auto& pad : pads_) {
    SDL_GameController* c = pad.second;
    auto axis = [c](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a) / 32767.0f; };
    float stick = deadZone(std::clamp(axis(SDL_CONTROLLER_AXIS_LEFTX), -1.0f, 1.0f));
    if (std::abs(stick) > std::abs(d.stickX)) d.stickX = stick;
    d.throttle = std::max(d.throttle, deadZone(std::clamp(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0f, 1.0f), 0.05f));
    d.reverse = std::max(d.reverse, deadZone(std::clamp(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.0f, 1.0f), 0.05f));
    d.brake = d.brake || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) ||
              SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X);
    d.handbrake = d.handbrake || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A);
  }
  return d;
}

bool InputDevices::hasAccelerometer() const {
#ifdef __EMSCRIPTEN__
  float sideways = 0;
  if (pageTilt(sideways)) return true;  // the browser's motion events, which SDL does not read
#endif
  return accel_ != nullptr;
}

float InputDevices::sidewaysAcceleration() const {
#ifdef __EMSCRIPTEN__
  if (float sideways = 0; !accel_ && pageTilt(sideways)) return sideways;
#endif
  if (!accel_) return 0;
  float v[3] = {0, 0, 0};
  if (SDL_SensorGetData(accel_, v, 3) != 0) return 0;
  // Held in landscape, turning the device like a wheel moves gravity along its long axis (y).
  return v[1];
}

std::vector<int> InputDevices::takePadPresses() {
  std::vector<int> out;
  out.swap(padPresses_);
  return out;
}

bool InputDevices::rumble(int ms) {
#ifdef __EMSCRIPTEN__
  pageVibrate(ms);
#endif
  if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.6f, static_cast<Uint32>(ms)) == 0) return true;
  auto it = pads_.find(lastPad_);
  if (it == pads_.end() && !pads_.empty()) it = pads_.begin();
  if (it != pads_.end()) return SDL_GameControllerRumble(it->second, 0x9000, 0xC000, static_cast<Uint32>(ms)) == 0;
  return false;
}

}  // namespace kovel
