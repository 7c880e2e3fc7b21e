#pragma once
// Bodies and colliders of scene objects, and the physics backend the frame loop steps.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Time.h"

namespace kovel {

class Body : public Component {
 public:
  static constexpr const char* kTypeName = "Body";
  const std::string& typeName() const override;
  float mass = 1;           // kg; 0 makes it static
  bool kinematic = false;   // moved by the game, not by forces
  float drag() const { return drag_; }
  void setDrag(float d);
  void setInitialDrag(float d) { drag_ = d; }
  Vec3 velocity{0.0f};      // m/s, written back by the physics

 private:
  float drag_ = 0;
};

class BoxCollider : public Component {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  const std::string& typeName() const override;
  Vec3 size{1.0f};    // metres
  Vec3 centre{0.0f};  // local offset
  bool trigger = false;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  void setInitialEnabled(bool on) { enabled_ = on; }

 private:
  bool enabled_ = true;
};

enum class ContactKind { Enter, Exit, Collision };

struct Contact {
  ContactKind kind;
  ObjectId a;
  ObjectId b;
};

class World;

class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;
  // A new scene is in place (objects may have come and gone).
  virtual void sceneChanged(World&) {}
  // Moves everything by one fixed step and appends the contacts it began, ended or made,
  // in a stable order. Never calls game code.
  virtual void step(World&, Ticks dt, std::vector<Contact>& out) = 0;
  // The object is gone or hidden: its contacts end silently.
  virtual void objectGone(ObjectId) {}
  // The object's branch was hidden or shown (its own flag changed whether it is shown with its
  // parents): a hidden branch's contacts end silently, as with objectGone, and its bodies leave
  // the step; a shown one's come back. No default: a backend that wraps another must pass it on.
  virtual void branchShown(Object& o, bool shown) = 0;
};

// No physics: contacts come only from what the runner injects.
class NoPhysics : public PhysicsBackend {
 public:
  void step(World&, Ticks, std::vector<Contact>&) override {}
  void branchShown(Object&, bool) override {}
};

}  // namespace kovel
