/*
 * Builds and maintains the tree of scene objects, in which each parent owns its children and its
 * components. Two results are kept up to date rather than searched for: the count of scripts and
 * sounds in a branch, carried up the parent chain at each change, and the world pose. A placement
 * change only stamps the object and marks its branch stale; the next read of a pose works it out,
 * parents first.
 */
#include "platform/Object.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <unordered_set>

#include "platform/Format.h"
#include "platform/Scene.h"
#include "platform/SceneFault.h"
#include "platform/World.h"

namespace kovel {

World& Component::world() const { return object_->world(); }

Object::Object(World& world, std::string name) : world_(&world), id_(world.newObjectId()), name_(std::move(name)) {
  world_->registerObject(*this);
}

// Unregistering comes last, so the object is still registered while its components and children
// are destroyed.
Object::~Object() {
  components_.clear();  // scripts first: they may look at children while they go
  children_.clear();
  world_->unregisterObject(*this);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

bool Object::shown() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->shown_) return false;
  return true;
}

void Object::setShown(bool shown) {
  world_->emit(shown ? "show" : "hide", path());
  // Taken before the flag changes, so the world is told whether the object was really shown. Under
  // a hidden parent it is false before and after.
  bool was = this->shown();
  shown_ = shown;
  world_->objectVisibilityChanged(*this, was);
}

void Object::show() { setShown(true); }
void Object::hide() { setShown(false); }

Object& Object::child(std::size_t index) const {
  if (index >= children_.size())
    throw SceneFault(path() + " has no child " + std::to_string(index) + " (it has " +
                     std::to_string(children_.size()) + ")");
  return *children_[index];
}

// The parent is set before the pose is marked, and the child's count covers its whole branch, so
// one addition brings this object and its ancestors up to date.
Object& Object::addChild(std::unique_ptr<Object> child) {
  child->parent_ = this;
  child->posed();
  countScriptsAndSounds(std::ptrdiff_t(child->scriptsAndSounds_));
  children_.push_back(std::move(child));
  return *children_.back();
}

// Null when the object is not a direct child. The local placement is kept, so without a parent it
// becomes the world placement.
std::unique_ptr<Object> Object::detachChild(Object& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == &child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Object> out = std::move(*it);
  children_.erase(it);
  countScriptsAndSounds(-std::ptrdiff_t(out->scriptsAndSounds_));
  out->parent_ = nullptr;
  out->posed();
  return out;
}

void Object::countScriptsAndSounds(std::ptrdiff_t change) {
  for (Object* o = this; o; o = o->parent_) o->scriptsAndSounds_ = std::size_t(std::ptrdiff_t(o->scriptsAndSounds_) + change);
}

Object* Object::findChild(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

void Object::setLocalPose(Vec3 position, Quat rotation) {
  position_ = position;
  rotation_ = rotation;
  posed();
}

void Object::posed() {
  // A new stamp is taken even when the pose is already stale, so a backend still sees the last
  // change.
  posedAt_ = world_->newPoseStamp();
  markPoseStale();
}

void Object::markPoseStale() {
  if (poseStale_) return;  // its branch is stale already
  poseStale_ = true;
  for (auto& c : children_) c->markPoseStale();
}

void Object::workOutWorldPose() const {
  WorldPose& w = worldPose_;
  if (parent_) {
    const WorldPose& up = parent_->worldPose();
    // Scale, then rotation, then offset: a parent at x 10 with scale 2 and no turn puts a child at
    // local x 1 at 12.
    w.position = up.position + up.rotation * (up.scale * position_);
    w.rotation = up.rotation * rotation_;
    w.scale = up.scale * scale_;
    // The later of the two changes counts, so moving a parent also renews its descendants' stamps.
    w.stamp = std::max(up.stamp, posedAt_);
  } else {
    w.position = position_;
    w.rotation = rotation_;
    w.scale = scale_;
    w.stamp = posedAt_;
  }
  poseStale_ = false;
}

void Object::setPosition(Vec3 p) {
  if (parent_) {
    // Undoes workOutWorldPose() in reverse order: world x 12 under that parent gives (12 - 10) / 2
    // = 1.
    Vec3 local = glm::inverse(parent_->rotation()) * (p - parent_->position());
    position_ = local / parent_->scale();
  } else {
    position_ = p;
  }
  posed();
  if (world_->tracing()) world_->emit("move", path() + " " + formatNumber(p.x) + " " + formatNumber(p.y) + " " + formatNumber(p.z));
}

void Object::setRotation(Quat r) {
  rotation_ = parent_ ? glm::inverse(parent_->rotation()) * r : r;
  posed();
}

void Object::moveTo(const Object& other) {
  setPosition(other.position());
  setRotation(other.rotation());
}

void Object::turnY(float degrees) {
  // Multiplying on the right turns about the object's own axis, not the parent's.
  rotation_ = rotation_ * glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
  posed();
}

void Object::remove() {
  if (removeRequested_) return;
  removeRequested_ = true;
  world_->requestRemoval(*this);
}

void Object::keepAcrossLoads() {
  Object* root = this;
  while (root->parent_) root = root->parent_;
  world_->requestKeep(*root);
}

Component& Object::addComponent(std::unique_ptr<Component> c) {
  c->object_ = this;
  c->kinds_ = componentKindsOf(*c);
  kinds_ |= c->kinds_;
  // A component that is both script and sound counts once.
  if (c->kinds_ & (kComponentKind<Script> | kComponentKind<Sound>)) countScriptsAndSounds(1);
  components_.push_back(std::move(c));
  return *components_.back();
}

Object* findByPath(const std::vector<std::unique_ptr<Object>>& roots, const std::string& path) {
  std::size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  // The first root with the right name decides, even when the rest of the path fails under it.
  for (auto& r : roots) {
    if (r->name() != head) continue;
    Object* o = r.get();
    std::size_t pos = slash;
    while (o && pos != std::string::npos) {
      std::size_t next = path.find('/', pos + 1);
      // For "Town/House/Door", pos is 4 and next is 10, which takes the 5 letters of "House".
      o = o->findChild(path.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1));
      pos = next;
    }
    return o;
  }
  return nullptr;
}

}  // namespace kovel
