#pragma once
// What the driver asks of the car this frame, gathered from the keyboard, gamepads and the
// on-screen controls and handed to the physics.

namespace kovel {

struct DriveInput {
  float throttle = 0;  // -1..1, negative reverses once the car has stopped
  float brake = 0;     // 0..1
  float steer = 0;     // -1..1, positive right
  bool handbrake = false;
};

}  // namespace kovel
