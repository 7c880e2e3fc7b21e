#pragma once
// The vehicle package as the game sees it: the car controller on the car, the driving camera,
// the on-screen controls, and the control scheme, which holds for the rest of the run.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace kovel {

enum class ControlScheme { TouchButtons, SteeringWheel, Tilt };
const char* controlSchemeName(ControlScheme s);

class CarController : public Component {
 public:
  static constexpr const char* kTypeName = "CarController";
  const std::string& typeName() const override;
  float maxEngineVolume() const { return maxVolume_; }
  float idleEngineVolume() const { return idleVolume_; }
  void setMaxEngineVolume(float v);
  void setIdleEngineVolume(float v);
  void setInitialVolumes(float max, float idle) { maxVolume_ = max; idleVolume_ = idle; }

  // Once the level is won or lost the driver no longer drives: the car takes no throttle or
  // steer from any device and brakes to rest. A failure is remembered, so that a finish reached
  // afterwards wins nothing. Both last for the scene.
  void endDrive(bool failed) {
    driveEnded_ = true;
    failed_ = failed_ || failed;
  }
  bool driveEnded() const { return driveEnded_; }
  bool failed() const { return failed_; }

  // Tuning, from the scene.
  float enginePower = 4000;    // N of drive force at full throttle
  float brakeForce = 120;      // per wheel
  float maxSteerDegrees = 32;
  float topSpeed = 22;         // m/s
  std::string engineClip = "engine.wav";

 private:
  float maxVolume_ = 1.0f;
  float idleVolume_ = 0.4f;
  bool driveEnded_ = false;
  bool failed_ = false;
};

// The driving camera: follows `target` from behind and above.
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
