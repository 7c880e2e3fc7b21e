#include "engine/VehicleModel.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxRayCast.h"

namespace kovel {

namespace {
// Suspension, per wheel. Bullet multiplies stiffness and damping by the chassis mass, so these
// hold for any car: about 1.6 Hz bounce, a little under critical damping.
constexpr float kRestLength = 0.30f;       // m
constexpr float kStiffness = 25.0f;        // (N/m) per kg of car
constexpr float kDampCompression = 2.5f;   // (N/(m/s)) per kg
constexpr float kDampRelaxation = 3.5f;
constexpr float kMaxTravelCm = 25.0f;
constexpr float kFrictionSlip = 1.6f;      // tyre grip, as a friction coefficient
// Side forces act this fraction of the way up from the ground to the centre of mass: with the
// low centre of mass this keeps the car on its wheels in hard turns.
constexpr float kRollInfluence = 0.1f;
constexpr float kGravity = 9.81f;

// Resistance to motion: rolling resistance (a fraction of the weight) and air drag.
constexpr float kRollingResistance = 0.015f;
constexpr float kAirDrag = 0.40f;          // N per (m/s)^2
// The car controller's brakeForce is per wheel in tens of newtons (120: 1.2 kN a wheel).
constexpr float kBrakeNewtonsPerUnit = 10.0f;
constexpr float kHandbrakeFactor = 1.5f;   // rear wheels, of the full brake
// Below this speed a pedal against the motion drives the other way instead of braking.
constexpr float kDirectionChange = 0.5f;   // m/s
constexpr float kReverseTopSpeed = 6.0f;   // m/s
constexpr float kReversePower = 0.6f;      // of enginePower
// Off the throttle in a forward gear the engine holds the car back, as a fraction of its weight.
constexpr float kEngineBraking = 0.08f;
// Steering lock eases with speed: the whole lock at a standstill, half of it at this speed, a
// fifth at twice it; enough for a tight junction at town speeds, gentle on the open road.
constexpr float kSteerEaseSpeed = 14.0f;   // m/s
// The wheels turn to the lock the speed allows in this time, and back to straight when let go
// in this one: a tapped key nudges the car, a held one turns it.
constexpr float kSteerSeconds = 0.4f;
constexpr float kCentreSeconds = 0.25f;
// Upper ends of the four gears, as fractions of the top speed.
constexpr float kGears[] = {0.28f, 0.52f, 0.77f, 1.0f};
}  // namespace

struct VehicleModel::Raycaster : btVehicleRaycaster {
  Raycaster(btDiscreteDynamicsWorld& w, const btRigidBody& c, std::function<bool(const btCollisionObject&)> i)
      : world(w), chassis(c), ignore(std::move(i)) {}

  // Only solid rigid bodies carry a wheel: the default raycaster stops at the first thing the
  // ray meets, so a trigger volume on the road would leave the wheels in the air.
  bool carries(const btCollisionObject& co) const {
    if (&co == &chassis) return false;
    if (co.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    if (!btRigidBody::upcast(&co)) return false;
    return !(ignore && ignore(co));
  }

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    auto hit = castAgainstBoxes(world, from, to, 0, [this](const btCollisionObject& co) { return carries(co); });
    if (!hit) return nullptr;
    result.m_hitPointInWorld = hit->point;
    result.m_hitNormalInWorld = hit->normal;
    result.m_distFraction = hit->fraction;
    return const_cast<btRigidBody*>(btRigidBody::upcast(hit->object));
  }

  btDiscreteDynamicsWorld& world;
  const btRigidBody& chassis;
  std::function<bool(const btCollisionObject&)> ignore;
};

VehicleModel::VehicleModel(btDiscreteDynamicsWorld& world, btRigidBody& chassis,
                           const std::vector<WheelPlacement>& wheels, std::function<bool(const btCollisionObject&)> ignore)
    : world_(world), chassis_(chassis), raycaster_(std::make_unique<Raycaster>(world, chassis, std::move(ignore))) {
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = kStiffness;
  tuning.m_suspensionCompression = kDampCompression;
  tuning.m_suspensionDamping = kDampRelaxation;
  tuning.m_maxSuspensionTravelCm = kMaxTravelCm;
  tuning.m_frictionSlip = kFrictionSlip;
  float mass = chassis.getInvMass() > 0 ? 1.0f / chassis.getInvMass() : 1.0f;
  tuning.m_maxSuspensionForce = mass * kGravity * 4;

  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
  chassis.setActivationState(DISABLE_DEACTIVATION);

  // Mount each wheel so that, sagging under the car's weight, its centre sits where the scene
  // put it.
  float sag = kGravity / (kStiffness * std::max<std::size_t>(wheels.size(), 1));
  for (const WheelPlacement& w : wheels) {
    btVector3 connection = w.centre + btVector3(0, kRestLength - sag, 0);
    btWheelInfo& info = vehicle_->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0), kRestLength, w.radius,
                                           tuning, w.front);
    info.m_rollInfluence = kRollInfluence;
  }
  vehicle_->resetSuspension();
  float front = 0, rear = 0;
  bool haveFront = false, haveRear = false;
  for (const WheelPlacement& w : wheels) {
    float z = w.centre.z();
    if (w.front) front = haveFront ? std::max(front, z) : z, haveFront = true;
    else rear = haveRear ? std::min(rear, z) : z, haveRear = true;
  }
  wheelbase_ = haveFront && haveRear ? std::fabs(front - rear) : 0.0f;
}

VehicleModel::~VehicleModel() { detach(); }

void VehicleModel::attach() {
  if (attached_) return;
  world_.addVehicle(vehicle_.get());
  attached_ = true;
}

void VehicleModel::detach() {
  if (!attached_) return;
  world_.removeVehicle(vehicle_.get());
  attached_ = false;
}

void VehicleModel::teleported() {
  vehicle_->resetSuspension();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);
}

float VehicleModel::forwardSpeed() const {
  btVector3 forward = chassis_.getWorldTransform().getBasis().getColumn(2);
  return chassis_.getLinearVelocity().dot(forward);
}

int VehicleModel::wheelsOnGround() const {
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}

void VehicleModel::drive(const DriveInput& in, const CarController& tuning, float dt, float bodyDrag) {
  const int wheels = vehicle_->getNumWheels();
  if (wheels == 0 || dt <= 0) return;
  const float v = forwardSpeed();
  const float speed = std::fabs(v);
  const float mass = chassis_.getInvMass() > 0 ? 1.0f / chassis_.getInvMass() : 1.0f;
  const float throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  float brake = std::clamp(in.brake, 0.0f, 1.0f);
  const float top = std::max(tuning.topSpeed, 1.0f);

  // A pedal against the motion brakes; once (nearly) stopped it drives the other way.
  float drive = 0;
  if ((throttle > 0 && v < -kDirectionChange) || (throttle < 0 && v > kDirectionChange)) {
    brake = std::max(brake, std::fabs(throttle));
  } else if (throttle != 0 && brake < 0.05f) {
    if (throttle > 0) {
      // enginePower more than what holds the car against the road, the air and the body's drag,
      // up to near the top speed, where the surplus falls away: a small car's pick-up that
      // still reaches the top speed it is given.
      const float x = std::max(v, 0.0f) / top;
      const float x3 = x * x * x;
      const float held = kRollingResistance * mass * kGravity + kAirDrag * v * v + std::max(bodyDrag, 0.0f) * mass * v;
      const float surplus = std::max(tuning.enginePower, 0.0f) * std::max(1.0f - x3 * x3, 0.0f);
      // Past the top speed (downhill) the engine lets go within a few per cent.
      drive = throttle * (held * std::clamp(1.0f - (x - 1.0f) * 25.0f, 0.0f, 1.0f) + surplus);
    } else {
      float r = speed / kReverseTopSpeed;
      drive = throttle * tuning.enginePower * kReversePower * std::clamp(1.0f - r * r, 0.0f, 1.0f);
    }
  }

  int driven = 0;
  for (int i = 0; i < wheels; ++i)
    if (!vehicle_->getWheelInfo(i).m_bIsFrontWheel) ++driven;
  const bool allDriven = driven == 0;
  if (allDriven) driven = wheels;

  // Bullet takes the brake as the most impulse a wheel may spend in this step.
  const float brakeImpulse = std::max(tuning.brakeForce, 0.0f) * kBrakeNewtonsPerUnit * dt;
  for (int i = 0; i < wheels; ++i) {
    bool front = vehicle_->getWheelInfo(i).m_bIsFrontWheel;
    bool isDriven = allDriven || !front;
    float b = brake * brakeImpulse;
    if (in.handbrake && !front) b = std::max(b, kHandbrakeFactor * brakeImpulse);
    if (b > 0) {
      vehicle_->applyEngineForce(0, i);  // a wheel with engine force ignores its brake
      vehicle_->setBrake(b, i);
    } else {
      vehicle_->applyEngineForce(isDriven ? drive / driven : 0.0f, i);
      vehicle_->setBrake(0, i);
    }
  }

  // Rolling resistance, engine braking and air drag at the centre of mass, never more than
  // stops the car.
  if (speed > 1e-3f && wheelsOnGround() > 0) {
    float resist = kRollingResistance * mass * kGravity + kAirDrag * v * v;
    if (throttle == 0 && v > 0) resist += kEngineBraking * mass * kGravity;
    resist = std::min(resist, mass * speed / dt);
    btVector3 forward = chassis_.getWorldTransform().getBasis().getColumn(2);
    chassis_.applyCentralForce(forward * (v > 0 ? -resist : resist));
  }

  // Steering: positive steer turns right, toward +X (the world's right, as it is drawn), which is
  // the way Bullet's positive steering angle turns.
  const float ease = speed / kSteerEaseSpeed;
  const float lock = std::fabs(tuning.maxSteerDegrees) * float(M_PI) / 180.0f / (1.0f + ease * ease);
  steerLock_ = lock;
  const float target = std::clamp(in.steer, -1.0f, 1.0f) * lock;
  const bool outward = std::fabs(target) > std::fabs(steerAngle_) && target * steerAngle_ >= 0;
  const float stepMax = lock * dt / (outward ? kSteerSeconds : kCentreSeconds);
  steerAngle_ += std::clamp(target - steerAngle_, -stepMax, stepMax);
  for (int i = 0; i < wheels; ++i)
    if (vehicle_->getWheelInfo(i).m_bIsFrontWheel) vehicle_->setSteeringValue(steerAngle_, i);

  // Revs: through the gears going forward, one gear in reverse; a touch higher on the throttle.
  float rev;
  if (v < -kDirectionChange) {
    rev = std::min(speed / kReverseTopSpeed, 1.0f);
  } else {
    float lo = 0;
    rev = 1;
    for (std::size_t g = 0; g < std::size(kGears); ++g) {
      float hi = kGears[g] * top;
      if (speed < hi) {
        float r = (speed - lo) / (hi - lo);
        rev = g == 0 ? r : 0.35f + 0.65f * r;
        break;
      }
      lo = hi;
    }
  }
  float target01 = std::clamp(0.85f * rev + 0.15f * std::fabs(throttle), 0.0f, 1.0f);
  engine_ += (target01 - engine_) * std::min(1.0f, dt * 8.0f);
}

}  // namespace kovel
