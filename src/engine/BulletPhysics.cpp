#include "engine/BulletPhysics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/BoxRayCast.h"
#include "engine/VehicleModel.h"
#include "platform/Rendering.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {

// What a collider is to the simulation. Fixed when its entry is built.
enum class Kind {
  StaticSolid,     // no body, or mass 0
  KinematicSolid,  // moved by the game, or a solid part of a moving body
  Dynamic,         // moved by forces
  StaticTrigger,   // a trigger volume that stays put
  MovingTrigger,   // a trigger moved by the game or riding on a body; the car's wheels
};

bool isTrigger(Kind k) { return k == Kind::StaticTrigger || k == Kind::MovingTrigger; }

// Which kinds can touch. Static things never meet static things, nor kinematic solids (as in
// the usual engines); moving triggers meet only what moves or other triggers, so the wheels do
// not report the road under them.
bool meet(Kind a, Kind b) {
  if (a == Kind::Dynamic || b == Kind::Dynamic) return true;
  if (a == Kind::StaticSolid || b == Kind::StaticSolid) return false;
  if (a == b) return a == Kind::MovingTrigger;
  return true;  // kinematic with triggers, static triggers with moving ones
}

// A solid pair starts touching at this separation (m). Resting contacts come and go from step
// to step, so the pair stays touching until it has had no contact point for a while: a body
// resting on another, or a car leaning on a wall, does not report again and again.
constexpr float kTouchSlop = 0.005f;
constexpr int kApartSteps = 12;  // 0.2 s at 60 Hz
// The car's body box keeps this clearance (m) above the bottom of its wheels: the wheels carry it.
constexpr float kChassisClearance = 0.12f;
// The car's resistance to rolling and pitching, against a uniform box of its size and mass.
constexpr float kRollPitchInertia = 2.0f;
constexpr float kDefaultWheelRadius = 0.35f;
// A box narrower than this (m) on both level axes is a post: a view may pass it.
constexpr float kPostWidth = 0.8f;

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

Vec3 worldScale(const Object& o) { return glm::abs(o.scale()); }

bool movesItself(const Object& o) {
  const Body* b = o.get<Body>();
  return b && (b->kinematic || b->mass > 0);
}

// The nearest ancestor that moves (a body with mass, or kinematic), or null.
const Object* movingAncestor(const Object& o) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (movesItself(*p)) return p;
  return nullptr;
}

// Places `o` at a world pose without writing a trace line (poses change every step), mirroring
// Object::setPosition and Object::setRotation.
void placeQuietly(Object& o, Vec3 position, Quat rotation) {
  if (Object* parent = o.parent()) {
    Quat inv = glm::inverse(parent->rotation());
    o.setLocalPose(inv * (position - parent->position()) / parent->scale(), inv * rotation);
  } else {
    o.setLocalPose(position, rotation);
  }
}

// The pose a kinematic body is moved to; Bullet reads it each step and works out the velocity.
struct KinematicState : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform&) override {}
};

}  // namespace

struct BulletPhysics::Impl {
  struct Entry {
    ObjectId id = 0;
    ObjectId family = 0;  // the moving body this collider is part of, 0 for none
    Kind kind = Kind::StaticSolid;
    Vec3 offset{0.0f};    // the body's frame in the object's frame (metres, rotates with it)
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<KinematicState> motion;
    std::unique_ptr<btCollisionObject> body;
    std::unique_ptr<VehicleModel> vehicle;
    Vec3 seenPosition{0.0f};  // the object's world pose when last read or written
    Quat seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t seenStamp = 0;  // the object's pose stamp then
    bool inWorld = false;
    bool watched = false;  // in `watched`
    btRigidBody* rigid() const { return btRigidBody::upcast(body.get()); }
  };

  static const Entry* entryOf(const btCollisionObject* co) { return static_cast<const Entry*>(co->getUserPointer()); }

  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const Entry* a = entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      const Entry* b = entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      if (!a || !b) return true;
      if (a->family != 0 && a->family == b->family) return false;  // parts of one car
      return meet(a->kind, b->kind);
    }
  };

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bounds are worked out each step only for what may move (static bodies sleep); place()
    // renews them for a static one the game moves.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // A moving box's broadphase bounds reach a box's length ahead in the way it moves, so that a
    // car and the triggers riding on it are sorted into the tree again every few steps rather
    // than every step. Only which pairs the narrow phase looks at grows; contacts are unchanged.
    broadphase.m_prediction = 2;
  }
  ~Impl() {
    for (auto& [id, e] : entries) takeOut(*e);
  }

  // Bullet's parts, in the order they depend on one another (the filter outlives the world).
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::map<ObjectId, std::unique_ptr<Entry>> entries;  // by id: every walk is in a stable order
  // The entries a sync looks at, by id: those of shown objects, and those still in the physics
  // world. Showing a branch adds its entries; a sync drops the hidden ones. Most entries are the
  // colliders of levels not being played, and a step never visits them.
  std::vector<Entry*> watched, stillWatched;
  // The entries in the physics world after the last sync, in the same order: what a step moves.
  std::vector<Entry*> live;
  struct Touch {
    bool trigger = false;
    int apart = 0;  // steps without a contact point (solid pairs)
  };
  std::map<std::pair<ObjectId, ObjectId>, Touch> touching;  // by pair, low id first
  DriveInput input;
  ObjectId car = 0;
  bool known = false;  // the scene has been read

  // ---- entries ----

  void forget(ObjectId id) {
    for (auto it = touching.begin(); it != touching.end();)
      it = (it->first.first == id || it->first.second == id) ? touching.erase(it) : std::next(it);
  }

  void takeOut(Entry& e) {
    if (!e.inWorld) return;
    if (e.vehicle) e.vehicle->detach();
    if (btRigidBody* rb = e.rigid()) world.removeRigidBody(rb);
    else world.removeCollisionObject(e.body.get());
    e.inWorld = false;
    forget(e.id);
  }

  void putIn(Entry& e) {
    if (e.inWorld) return;
    const int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
    if (btRigidBody* rb = e.rigid()) world.addRigidBody(rb, group, mask);
    else world.addCollisionObject(e.body.get(), group, mask);
    if (e.vehicle) e.vehicle->attach();
    e.inWorld = true;
  }

  btTransform bodyPose(const Entry& e, Vec3 p, Quat r) const {
    return btTransform(bt(r), bt(p + r * e.offset));
  }

  // Moves the body to where the game put its object.
  void place(Entry& e, Vec3 p, Quat r) {
    btTransform t = bodyPose(e, p, r);
    e.body->setWorldTransform(t);
    e.body->setInterpolationWorldTransform(t);
    if (e.motion) e.motion->pose = t;
    if (btRigidBody* rb = e.rigid()) {
      if (e.kind == Kind::Dynamic) {
        // A body the game puts somewhere starts there at rest (a car put back on the road).
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->activate(true);
      }
    }
    if (e.vehicle) e.vehicle->teleported();
    // The step renews the bounds of whatever is awake (a moving trigger, a body just woken);
    // a sleeping or static one's are renewed here.
    if (e.inWorld && !e.body->isActive()) world.updateSingleAabb(e.body.get());
    e.seenPosition = p;
    e.seenRotation = r;
  }

  std::vector<WheelPlacement> carWheels(const Object& carObj, Vec3& centre, Vec3& half) const {
    Quat inv = glm::inverse(carObj.rotation());
    Vec3 origin = carObj.position();
    std::vector<WheelPlacement> wheels;
    for (auto& child : carObj.children())
      child->forEach([&](Object& w) {
        if (w.tag() != "Wheel") return;
        Vec3 scale = worldScale(w);
        Vec3 at = w.position();
        float radius = kDefaultWheelRadius;
        if (auto* c = w.get<BoxCollider>()) {
          at += w.rotation() * (c->centre * scale);
          radius = 0.5f * std::max(c->size.y * scale.y, c->size.z * scale.z);
        } else if (auto* m = w.get<MeshRenderer>()) {
          radius = 0.5f * std::max(m->size.y * scale.y, m->size.z * scale.z);
        }
        WheelPlacement p;
        p.centre = bt(inv * (at - origin));
        p.radius = std::clamp(radius, 0.1f, 1.0f);
        wheels.push_back(p);
      });
    if (wheels.size() < 3) {
      // No wheels in the scene: four at the corners of the body box.
      wheels.clear();
      float x = std::max(half.x - 0.15f, 0.2f), z = std::max(half.z * 0.7f, 0.4f);
      float y = centre.y - half.y + kDefaultWheelRadius;
      for (float sz : {1.0f, -1.0f})
        for (float sx : {1.0f, -1.0f}) {
          WheelPlacement p;
          p.centre = btVector3(centre.x + sx * x, y, centre.z + sz * z);
          p.radius = kDefaultWheelRadius;
          wheels.push_back(p);
        }
    }
    float meanZ = 0;
    for (auto& w : wheels) meanZ += w.centre.z();
    meanZ /= float(wheels.size());
    for (auto& w : wheels) w.front = w.centre.z() > meanZ;
    // The body box ends above the wheels' bottoms.
    float lowest = 1e9f;
    for (auto& w : wheels) lowest = std::min(lowest, w.centre.y() - w.radius);
    float top = centre.y + half.y, bottom = centre.y - half.y;
    if (bottom < lowest + kChassisClearance) {
      bottom = std::min(lowest + kChassisClearance, top - 0.2f);
      half.y = 0.5f * (top - bottom);
      centre.y = top - half.y;
    }
    return wheels;
  }

  void build(World& w, Object& o, const BoxCollider& c) {
    auto e = std::make_unique<Entry>();
    e->id = o.id();
    const Body* b = o.get<Body>();
    const Object* carrier = movingAncestor(o);
    const bool self = movesItself(o);
    e->family = self ? o.id() : carrier ? carrier->id() : 0;
    const bool wheel = carrier && o.tag() == "Wheel";
    if (c.trigger || wheel) e->kind = (self || carrier) ? Kind::MovingTrigger : Kind::StaticTrigger;
    else if (b && !b->kinematic && b->mass > 0) e->kind = Kind::Dynamic;
    else if (self || carrier) e->kind = Kind::KinematicSolid;
    else e->kind = Kind::StaticSolid;

    Vec3 scale = worldScale(o);
    Vec3 half = glm::max(glm::abs(c.size * scale) * 0.5f, Vec3(0.005f));
    Vec3 centre = c.centre * scale;
    e->offset = centre;

    const CarController* controller = o.get<CarController>();
    if (e->kind == Kind::Dynamic && controller) {
      auto wheels = carWheels(o, centre, half);
      e->offset = centre;
      e->box = std::make_unique<btBoxShape>(bt(half));
      // Heavier against roll and pitch than a plain box: knocks and kerbs rock the car rather
      // than turn it over. (The wheels' side forces barely roll it: see kRollInfluence.)
      btVector3 inertia;
      e->box->calculateLocalInertia(b->mass, inertia);
      inertia *= btVector3(kRollPitchInertia, 1, kRollPitchInertia);
      btRigidBody::btRigidBodyConstructionInfo info(b->mass, nullptr, e->box.get(), inertia);
      info.m_friction = 0.5f;
      info.m_restitution = 0.0f;
      auto rb = std::make_unique<btRigidBody>(info);
      for (auto& wp : wheels) wp.centre -= bt(e->offset);
      ObjectId family = e->id;
      e->vehicle = std::make_unique<VehicleModel>(world, *rb, wheels, [family](const btCollisionObject& co) {
        const Entry* x = entryOf(&co);
        return x && x->family == family;
      });
      e->body = std::move(rb);
    } else {
      e->box = std::make_unique<btBoxShape>(bt(half));
      switch (e->kind) {
        case Kind::Dynamic: {
          btVector3 inertia;
          e->box->calculateLocalInertia(b->mass, inertia);
          btRigidBody::btRigidBodyConstructionInfo info(b->mass, nullptr, e->box.get(), inertia);
          info.m_friction = 0.6f;
          e->body = std::make_unique<btRigidBody>(info);
          break;
        }
        case Kind::KinematicSolid: {
          e->motion = std::make_unique<KinematicState>();
          btRigidBody::btRigidBodyConstructionInfo info(0, e->motion.get(), e->box.get());
          auto rb = std::make_unique<btRigidBody>(info);
          rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
          rb->setActivationState(DISABLE_DEACTIVATION);
          e->body = std::move(rb);
          break;
        }
        case Kind::StaticSolid: {
          btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e->box.get());
          info.m_friction = 0.8f;
          e->body = std::make_unique<btRigidBody>(info);
          break;
        }
        case Kind::StaticTrigger:
        case Kind::MovingTrigger: {
          auto co = std::make_unique<btCollisionObject>();
          co->setCollisionShape(e->box.get());
          int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                      (e->kind == Kind::MovingTrigger ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                      : btCollisionObject::CF_STATIC_OBJECT);
          co->setCollisionFlags(co->getCollisionFlags() | flags);
          co->setActivationState(DISABLE_DEACTIVATION);
          e->body = std::move(co);
          break;
        }
      }
    }
    e->body->setUserPointer(e.get());
    (void)w;
    entries[e->id] = std::move(e);
  }

  // Brings the entries in line with the world's objects: gone ones out, new ones in.
  void reconcile(World& w) {
    for (auto it = entries.begin(); it != entries.end();) {
      if (w.objectById(it->first)) {
        ++it;
        continue;
      }
      takeOut(*it->second);
      forget(it->first);
      it = entries.erase(it);
    }
    w.forEachRoot([&](Object& root) {
      root.forEach([&](Object& o) {
        if (entries.count(o.id())) return;
        if (auto* c = o.get<BoxCollider>()) build(w, o, *c);
      });
    });
    // The player's car when one is tagged so (traffic cars may come before it), else the first.
    car = 0;
    for (auto& [id, e] : entries)
      if (e->vehicle && (car == 0 || w.objectById(id)->tag() == "Player")) {
        car = id;
        if (w.objectById(id)->tag() == "Player") break;
      }
    watched.clear();
    for (auto& [id, e] : entries) {
      const Object* o = w.objectById(id);
      e->watched = e->inWorld || (o && o->shown());
      if (e->watched) watched.push_back(e.get());
    }
    known = true;
  }

  // A branch came into view: its colliders are looked at again from the next sync.
  void shown(Object& root) {
    const std::size_t before = watched.size();
    root.forEach([&](Object& o) {
      auto it = entries.find(o.id());
      if (it == entries.end() || it->second->watched || !o.shown()) return;
      it->second->watched = true;
      watched.push_back(it->second.get());
    });
    if (watched.size() == before) return;
    std::sort(watched.begin(), watched.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
  }

  // Before a step: hidden, switched-off and removed colliders out, the game's moves in.
  void sync(World& w) {
    stillWatched.clear();
    std::vector<ObjectId> gone;
    for (Entry* ep : watched) {
      Entry& e = *ep;
      Object* o = w.objectById(e.id);
      if (!o) {
        takeOut(e);
        forget(e.id);
        gone.push_back(e.id);
        continue;
      }
      if (!o->shown()) {
        takeOut(e);
        e.watched = false;
        continue;
      }
      stillWatched.push_back(ep);
      const BoxCollider* c = o->get<BoxCollider>();
      if (!c || !c->enabled()) {
        takeOut(e);
        continue;
      }
      const std::uint64_t stamp = o->poseStamp();
      if (e.inWorld && stamp == e.seenStamp) continue;  // nothing above it moved: the pose stands
      e.seenStamp = stamp;
      Vec3 p = o->position();
      Quat r = o->rotation();
      if (!e.inWorld) {
        place(e, p, r);
        putIn(e);
      } else if (p != e.seenPosition || r != e.seenRotation) {
        if (e.kind == Kind::KinematicSolid) {
          e.motion->pose = bodyPose(e, p, r);  // Bullet moves it and gives it the velocity
          e.seenPosition = p;
          e.seenRotation = r;
        } else {
          place(e, p, r);
        }
      }
    }
    watched.swap(stillWatched);
    for (ObjectId id : gone) entries.erase(id);
    live.clear();
    for (Entry* e : watched)
      if (e->inWorld) live.push_back(e);
  }

  void applyDrag(World& w, float dt) {
    for (Entry* e : live) {
      const ObjectId id = e->id;
      if (!e->inWorld || e->kind != Kind::Dynamic) continue;
      Object* o = w.objectById(id);
      const Body* b = o ? o->get<Body>() : nullptr;
      float drag = b ? b->drag() : 0.0f;
      if (drag <= 0) continue;
      // Bullet adds gravity during the step; taking it into account here makes the step end
      // with v = (v + g dt) / (1 + drag dt), gravity damped like everything else.
      btRigidBody* rb = e->rigid();
      btVector3 g = rb->getGravity() * dt;
      rb->setLinearVelocity((rb->getLinearVelocity() + g) * (1.0f / (1.0f + drag * dt)) - g);
    }
  }

  void drive(World& w, float dt) {
    for (Entry* e : live) {
      const ObjectId id = e->id;
      if (!e->inWorld || !e->vehicle) continue;
      Object* o = w.objectById(id);
      CarController* cc = o ? o->get<CarController>() : nullptr;
      if (!cc) continue;
      DriveInput in = id == car         ? input
                      : cc->selfDriven ? DriveInput{cc->pedals.throttle, cc->pedals.brake, cc->pedals.steer, false}
                                       : DriveInput{};
      // Engine off or the level over: whatever the devices say, the car brakes to rest.
      if (!cc->driven()) in = DriveInput{0, 1, 0, false};
      if (const auto& r = cc->replayed()) in = DriveInput{r->throttle, r->brake, r->steer, r->handbrake};
      cc->setTaken({in.throttle, in.brake, in.steer, in.handbrake});
      const Body* body = o->get<Body>();
      e->vehicle->drive(in, *cc, dt, body ? body->drag() : 0.0f);
      const Vec3 forward = o->rotation() * Vec3(0, 0, 1);
      cc->indicators.step(std::atan2(forward.x, forward.z), in.steer, dt);
    }
  }

  void writeBack(World& w) {
    for (Entry* e : live) {
      const ObjectId id = e->id;
      if (!e->inWorld || e->kind != Kind::Dynamic) continue;
      Object* o = w.objectById(id);
      if (!o) continue;
      btRigidBody* rb = e->rigid();
      const btTransform& t = rb->getWorldTransform();
      Quat r = quat(t.getRotation());
      placeQuietly(*o, vec(t.getOrigin()) - r * e->offset, r);
      e->seenPosition = o->position();
      e->seenRotation = o->rotation();
      e->seenStamp = o->poseStamp();
      if (Body* b = o->get<Body>()) b->velocity = vec(rb->getLinearVelocity());
    }
  }

  // Which pairs overlap now, from the contact manifolds; what changed since the last step is
  // reported per pair, low id first, in id order.
  void contacts(std::vector<Contact>& out) {
    std::map<std::pair<ObjectId, ObjectId>, Touch> now;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const Entry* a = entryOf(m->getBody0());
      const Entry* b = entryOf(m->getBody1());
      if (!a || !b || a->id == b->id || !a->inWorld || !b->inWorld) continue;
      if (a->family != 0 && a->family == b->family) continue;
      auto key = std::minmax(a->id, b->id);
      if (now.count(key)) continue;
      float nearest = 1e9f;
      for (int k = 0; k < m->getNumContacts(); ++k) nearest = std::min(nearest, m->getContactPoint(k).getDistance());
      const bool trigger = isTrigger(a->kind) || isTrigger(b->kind);
      const bool was = touching.count(key) > 0;
      if (trigger ? nearest < 0 : (was || nearest <= kTouchSlop)) now[key] = Touch{trigger, 0};
    }
    // Solid pairs out of touch only briefly still touch.
    for (auto& [key, t] : touching)
      if (!t.trigger && !now.count(key) && t.apart + 1 < kApartSteps) now[key] = Touch{false, t.apart + 1};

    auto i = touching.begin();
    auto j = now.begin();
    while (i != touching.end() || j != now.end()) {
      if (j == now.end() || (i != touching.end() && i->first < j->first)) {
        if (i->second.trigger) out.push_back({ContactKind::Exit, i->first.first, i->first.second});
        ++i;
      } else if (i == touching.end() || j->first < i->first) {
        out.push_back({j->second.trigger ? ContactKind::Enter : ContactKind::Collision, j->first.first, j->first.second});
        ++j;
      } else {
        ++i;
        ++j;
      }
    }
    touching = std::move(now);
  }
};

BulletPhysics::BulletPhysics() : impl_(std::make_unique<Impl>()) {}
BulletPhysics::~BulletPhysics() = default;

void BulletPhysics::sceneChanged(World& world) { impl_->reconcile(world); }

void BulletPhysics::step(World& world, Ticks dt, std::vector<Contact>& out) {
  Impl& s = *impl_;
  if (!s.known) s.reconcile(world);
  const float seconds = float(ticksToSeconds(dt));
  if (seconds <= 0) return;
  s.sync(world);
  s.drive(world, seconds);
  s.applyDrag(world, seconds);
  s.world.stepSimulation(seconds, 0, seconds);
  s.writeBack(world);
  s.contacts(out);
}

void BulletPhysics::objectGone(ObjectId id) { impl_->forget(id); }

void BulletPhysics::branchShown(Object& o, bool shown) {
  if (shown) impl_->shown(o);
  else o.forEach([this](Object& x) { impl_->forget(x.id()); });
}

void BulletPhysics::setDriveInput(const DriveInput& input) { impl_->input = input; }

BulletPhysics::CarState BulletPhysics::carState() const {
  CarState st;
  auto it = impl_->entries.find(impl_->car);
  if (it == impl_->entries.end() || !it->second->inWorld) return st;
  st.present = true;
  st.speed = it->second->vehicle->forwardSpeed();
  st.engine = it->second->vehicle->engine();
  st.steer = it->second->vehicle->steerAngle();
  st.lock = it->second->vehicle->steerLock();
  st.wheelbase = it->second->vehicle->wheelbase();
  return st;
}

ObjectId BulletPhysics::carId() const { return impl_->car; }

std::size_t BulletPhysics::collidersInStep() const { return impl_->watched.size(); }

float BulletPhysics::clearWay(Vec3 from, Vec3 to, float radius) const {
  const ObjectId car = impl_->car;
  auto hit = castAgainstBoxes(impl_->world, bt(from), bt(to), radius, [car](const btCollisionObject& co) {
    const Impl::Entry* e = Impl::entryOf(&co);
    if (!e || isTrigger(e->kind) || (car != 0 && (e->id == car || e->family == car))) return false;
    const btVector3 half = e->box->getHalfExtentsWithMargin();
    const btMatrix3x3& b = co.getWorldTransform().getBasis();
    // The box's extent along the world's X and Z.
    float x = 0, z = 0;
    for (int i = 0; i < 3; ++i) {
      x += std::fabs(b[0][i]) * half[i];
      z += std::fabs(b[2][i]) * half[i];
    }
    return 2 * std::max(x, z) >= kPostWidth;
  });
  return hit ? hit->fraction : 1.0f;
}

void BulletPhysics::setGravity(float g) {
  impl_->world.setGravity(btVector3(0, -g, 0));
  for (auto& [id, e] : impl_->entries)
    if (btRigidBody* rb = e->rigid(); rb && e->kind == Kind::Dynamic) rb->setGravity(btVector3(0, -g, 0));
}

}  // namespace kovel
