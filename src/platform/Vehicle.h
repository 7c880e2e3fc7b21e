#pragma once
// The vehicle package as the game sees it: the car controller on the car, the driving camera,
// the on-screen controls, and the control scheme, which holds for the rest of the run.
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace kovel {

enum class ControlScheme { TouchButtons, SteeringWheel, Tilt };
const char* controlSchemeName(ControlScheme s);

// The pedals and the wheel: what every driver (keys, pad, touch, wheel, tilt, the autopilot, a
// script, a replay, traffic) writes and the car takes in one physics step.
struct Pedals {
  float throttle = 0;  // -1..1, negative reverses once the car has stopped
  float brake = 0;     // 0..1
  float steer = 0;     // -1..1, positive right
  bool handbrake = false;
};

class CarController : public Component {
 public:
  static constexpr const char* kTypeName = "CarController";
  const std::string& typeName() const override;
  float maxEngineVolume() const { return maxVolume_; }
  float idleEngineVolume() const { return idleVolume_; }
  void setMaxEngineVolume(float v);
  void setIdleEngineVolume(float v);
  void setInitialVolumes(float max, float idle) { maxVolume_ = max; idleVolume_ = idle; }

  // Whether the driver drives the car. A car is driven from the start unless its scene stops
  // the engine: the driving scene keeps it off until START ENGINE, and the drive ends when the
  // level is won or lost. A car that is not driven takes nothing from any device (keys, pads,
  // touch controls, tilt) and brakes to rest. A failure stands for the rest of the scene: a
  // finish reached after it wins nothing, and the engine does not start again.
  void stopEngine() {
    if (drive_ == Drive::On) drive_ = Drive::EngineOff;
  }
  void startEngine() {
    if (drive_ == Drive::EngineOff) drive_ = Drive::On;
  }
  // False, changing nothing, after a failure.
  bool win() {
    if (drive_ == Drive::Failed) return false;
    drive_ = Drive::Won;
    return true;
  }
  void fail() { drive_ = Drive::Failed; }
  bool driven() const { return drive_ == Drive::On; }
  bool failed() const { return drive_ == Drive::Failed; }
  // The level is won or lost: the drive is over for good.
  bool over() const { return drive_ == Drive::Won || drive_ == Drive::Failed; }
  // The throttle the car took in the last physics step, -1..1 (0 while it is not driven):
  // written by the physics, read by the rules that ask whether the driver is getting anywhere.
  float throttle() const { return throttle_; }
  void setThrottle(float t) { throttle_ = t; }
  // Everything the car took in the last physics step, after the engine-off rule: what a
  // recording of the run keeps.
  const Pedals& taken() const { return taken_; }
  void setTaken(const Pedals& p) {
    taken_ = p;
    throttle_ = p.throttle;
  }
  // While set, the physics drives the car with these and not with the devices or the engine-off
  // rule: a recorded run played again from its inputs.
  const std::optional<Pedals>& replayed() const { return replayed_; }
  void setReplayed(std::optional<Pedals> p) { replayed_ = p; }

  // A car the game drives itself (traffic) takes its pedals and wheel from here, as its driver
  // set them for the next physics steps; the player's car never reads them.
  bool selfDriven = false;
  Pedals pedals;

  // Tuning, from the scene.
  float enginePower = 4000;    // N of drive force at full throttle
  float brakeForce = 220;      // per wheel, tens of newtons at full pedal
  float maxSteerDegrees = 36;  // the front wheels' lock at a standstill
  float topSpeed = 22;         // m/s
  std::string engineClip = "engine.wav";

 private:
  float maxVolume_ = 1.0f;
  float idleVolume_ = 0.4f;
  float throttle_ = 0;
  Pedals taken_;
  std::optional<Pedals> replayed_;
  enum class Drive { On, EngineOff, Won, Failed } drive_ = Drive::On;
};

// The driving camera: follows `target` from behind and above, in front of any wall or house that
// would stand between them.
class CarCamera : public Component {
 public:
  static constexpr const char* kTypeName = "CarCamera";
  const std::string& typeName() const override;
  std::string target;  // path of the car
  float distance = 7, height = 3, smoothing = 6;
};

// The on-screen driving controls; their layout follows the control scheme.
class DriveControls : public Component {
 public:
  static constexpr const char* kTypeName = "DriveControls";
  const std::string& typeName() const override;
};

}  // namespace kovel
