#pragma once
// The physics backend on Bullet: box bodies (static, kinematic, dynamic with linear drag),
// trigger volumes, and the car on a raycast vehicle. Contacts are worked out from the contact
// manifolds after each step and reported per pair, sorted by ids. Objects are known by id only.
//
// Every object with a BoxCollider takes part while it is shown and its collider is on (a step
// looks only at the colliders of shown objects; the world says when a branch is shown): with no
// Body or mass 0 it is static; a kinematic Body follows the game's moves; a Body with mass is
// moved by forces and written back to its object. Colliders under a moving body ride along with
// it, and those tagged "Wheel" are sensors that report the triggers they pass through. An
// object with a CarController, a Body with mass and a BoxCollider is a car: its wheels sit where
// its "Wheel" descendants are (four at the box's corners if it has none). The first car (by id)
// takes the drive input while its controller says it is driven; otherwise it brakes to rest.
// The player's car is the one tagged "Player" when there is one; a car whose controller is self
// driven (traffic) takes the pedals its controller holds.
#include <memory>
#include <vector>

#include "platform/DriveInput.h"
#include "platform/Physics.h"

namespace kovel {

class BulletPhysics : public PhysicsBackend {
 public:
  BulletPhysics();
  ~BulletPhysics() override;
  BulletPhysics(const BulletPhysics&) = delete;
  BulletPhysics& operator=(const BulletPhysics&) = delete;

  void sceneChanged(World& world) override;
  void step(World& world, Ticks dt, std::vector<Contact>& out) override;
  void objectGone(ObjectId id) override;
  void branchShown(Object& o, bool shown) override;

  // The driver's input for the car; held until the next call.
  void setDriveInput(const DriveInput& input);

  struct CarState {
    bool present = false;
    float speed = 0;   // m/s, signed: positive forward
    float engine = 0;  // 0..1 normalised revs
    float steer = 0;   // the front wheels' angle, radians, positive right
    float lock = 0;    // the most the front wheels turn at this speed, radians
    float wheelbase = 0;  // m
  };
  CarState carState() const;
  // The car's object, 0 when the scene has none.
  ObjectId carId() const;

  // The fraction of the way from `from` to `to` (world, metres) that a sphere of `radius` moves
  // before it meets a solid: 1 when the way is clear. Trigger volumes, the car's own parts and
  // thin posts (tree trunks, poles, sign posts) do not stop it.
  float clearWay(Vec3 from, Vec3 to, float radius) const;

  // The colliders the last step looked at: those of the objects shown then.
  std::size_t collidersInStep() const;

  // Gravity along -Y, m/s^2.
  void setGravity(float g);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kovel
