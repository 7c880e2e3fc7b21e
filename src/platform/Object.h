#pragma once
// A scene object: named, tagged, shown or hidden, placed, with children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace kovel {

class World;
struct Scene;

// Stable id for backends (physics, renderer) that must not hold pointers. Never 0.
using ObjectId = unsigned;

// Whether the object with this id still lives in `world` (a world never reuses an id). Main
// thread only.
bool objectAlive(const World& world, ObjectId id);

class Object {
 public:
  Object(World& world, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  // Path from the scene root, names joined by '/'.
  std::string path() const;

  // Own flag, and whether the object and all its parents are shown.
  bool shownSelf() const { return shown_; }
  bool shown() const;
  void show();
  void hide();
  void setShown(bool shown);
  // For the scene loader: the flag as the file gives it, before anything runs.
  void setInitiallyShown(bool shown) { shown_ = shown; }

  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  // Child by index; an index past the end is a scene fault that ends the running step.
  Object& child(std::size_t index) const;
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object& addChild(std::unique_ptr<Object> child);
  Object* findChild(const std::string& name) const;

  // Local placement, relative to the parent.
  Vec3 localPosition() const { return position_; }
  Quat localRotation() const { return rotation_; }
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) {
    scale_ = s;
    posed();
  }
  void setLocalPose(Vec3 position, Quat rotation);
  // Placement in the world, worked out through the parents once after a change and kept.
  Vec3 position() const { return worldPose().position; }
  Quat rotation() const { return worldPose().rotation; }
  // The scale the object's children are placed with: the product of its own and its parents'.
  Vec3 scale() const { return worldPose().scale; }
  void setPosition(Vec3 worldPosition);
  void setRotation(Quat worldRotation);
  // A stamp that grows whenever the object's or a parent's placement changes: a backend that
  // saw the same stamp before knows the world pose is as it was, without working it out.
  std::uint64_t poseStamp() const { return worldPose().stamp; }
  // Takes the other object's world position and rotation.
  void moveTo(const Object& other);
  // Turns about the object's own vertical axis, in degrees.
  void turnY(float degrees);

  // Requests removal at the end of the frame; the object and its children then go.
  void remove();
  bool removalRequested() const { return removeRequested_; }
  // Survives scene loads (applies to the object's root).
  void keepAcrossLoads();

  template <class T>
  T* get() const {
    if (!mayHave<T>()) return nullptr;
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    if (mayHave<T>())
      for (auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  Component& addComponent(std::unique_ptr<Component> c);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The built-in kinds of its components, together.
  ComponentKinds componentKinds() const { return kinds_; }
  // Scripts and sounds on this object and its descendants: the frame loop passes over a branch
  // that has none (scenery) without visiting it.
  std::size_t scriptsAndSoundsBelow() const { return scriptsAndSounds_; }
  // Takes the child out of the tree and hands it back (to be destroyed by the caller).
  std::unique_ptr<Object> detachChild(Object& child);

  // Visits this object and every descendant, parents first.
  template <class F>
  void forEach(F&& f) {
    f(*this);
    for (auto& c : children_) c->forEach(f);
  }

 private:
  World* world_;
  ObjectId id_;
  std::string name_;
  std::string tag_;
  bool shown_ = true;
  bool removeRequested_ = false;
  Object* parent_ = nullptr;
  Vec3 position_{0.0f};
  Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale_{1.0f};
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  ComponentKinds kinds_ = 0;
  std::size_t scriptsAndSounds_ = 0;
  std::uint64_t posedAt_ = 0;
  // The world placement as last worked out. Stale after a change to the object's or a parent's
  // placement or parent; a stale object's descendants are all stale too, so marking a branch
  // stops at the first object already marked.
  struct WorldPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::uint64_t stamp = 0;
  };
  mutable WorldPose worldPose_;
  mutable bool poseStale_ = true;

  void posed();
  const WorldPose& worldPose() const {
    if (poseStale_) workOutWorldPose();
    return worldPose_;
  }
  void workOutWorldPose() const;
  void markPoseStale();

  void countScriptsAndSounds(std::ptrdiff_t change);
  // False when no component here can be a T: a built-in type's bit is not among the kinds.
  template <class T>
  bool mayHave() const {
    constexpr ComponentKinds k = kComponentKind<std::remove_const_t<T>>;
    return k == 0 || (kinds_ & k);
  }
};

}  // namespace kovel
