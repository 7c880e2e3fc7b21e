#pragma once
// The car on Bullet's raycast vehicle: four (or more) wheels as suspension rays under a chassis
// body, driven by the driver's input and tuned by the car controller. Engine-internal: it
// includes Bullet, so only engine sources include it.
#include <functional>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/DriveInput.h"
#include "platform/Vehicle.h"

namespace kovel {

// Where a wheel sits, in the chassis body's frame (metres; +Z forward, +Y up).
struct WheelPlacement {
  btVector3 centre;
  float radius = 0.35f;
  bool front = false;
};

class VehicleModel {
 public:
  // The wheels' rays skip trigger volumes, the chassis and whatever `ignore` names (the car's
  // own parts).
  VehicleModel(btDiscreteDynamicsWorld& world, btRigidBody& chassis, const std::vector<WheelPlacement>& wheels,
               std::function<bool(const btCollisionObject&)> ignore);
  ~VehicleModel();
  VehicleModel(const VehicleModel&) = delete;
  VehicleModel& operator=(const VehicleModel&) = delete;

  // Takes the vehicle out of the world's actions, or puts it back (with the chassis).
  void attach();
  void detach();
  bool attached() const { return attached_; }
  // The chassis was placed somewhere by the game: wheels settle afresh there.
  void teleported();

  // Before a step of `dt` seconds: engine, brakes, steering, rolling resistance, engine
  // braking and air drag. `bodyDrag` is the chassis body's own drag (per second), which the
  // engine works against as well.
  void drive(const DriveInput& in, const CarController& tuning, float dt, float bodyDrag = 0);

  // m/s along the car's forward axis (negative when reversing).
  float forwardSpeed() const;
  // Normalised engine revs 0..1 through a simple four-speed gearbox.
  float engine() const { return engine_; }
  // The front wheels' angle, radians, positive right.
  float steerAngle() const { return steerAngle_; }
  // The most the front wheels turn at the present speed (radians), as of the last step.
  float steerLock() const { return steerLock_; }
  // Metres from the rear axle to the front one.
  float wheelbase() const { return wheelbase_; }
  int wheelsOnGround() const;

 private:
  struct Raycaster;
  btDiscreteDynamicsWorld& world_;
  btRigidBody& chassis_;
  std::unique_ptr<Raycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  bool attached_ = false;
  float steerAngle_ = 0;  // radians, Bullet's sign: positive turns toward +X, the right as drawn
  float engine_ = 0;
  float steerLock_ = 0;
  float wheelbase_ = 0;
};

}  // namespace kovel
