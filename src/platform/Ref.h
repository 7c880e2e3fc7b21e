#pragma once
// Scene references held by scripts: one object, sound, widget or script, or a list of them.
// Using one the scene left empty, or a list index past its end, throws SceneFault naming the
// script and the field, which ends only the step that met it.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/SceneFault.h"

namespace kovel {

// "Script.field", set when the script is made from its registered type.
struct FieldLabel {
  std::string text = "?";
};

namespace detail {
// The object a referenced thing lives on, so that a reference can tell when it is gone.
inline const Object* ownerOf(const Object* o) { return o; }
inline const Object* ownerOf(const Component* c) { return c ? &c->object() : nullptr; }
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T& get() const {
    if (!p_) throw SceneFault(label_.text + " is left empty in the scene");
    if (!objectAlive(*world_, id_)) throw SceneFault(label_.text + " refers to an object that has been removed");
    return *p_;
  }
  // Null when empty or when the object referred to has been removed.
  T* ptr() const { return p_ && objectAlive(*world_, id_) ? p_ : nullptr; }
  explicit operator bool() const { return ptr() != nullptr; }
  void set(T* p) {
    p_ = p;
    const Object* o = detail::ownerOf(p);
    id_ = o ? o->id() : 0;
    world_ = o ? &o->world() : nullptr;
  }
  void setLabel(std::string l) { label_.text = std::move(l); }

 private:
  T* p_ = nullptr;
  ObjectId id_ = 0;
  const World* world_ = nullptr;  // the world the object lives in
  FieldLabel label_;
};

template <class T>
class RefList {
 public:
  T& operator[](long long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size())
      throw SceneFault(label_.text + "[" + std::to_string(i) + "] is past the end of the list (" +
                       std::to_string(items_.size()) + " entries)");
    std::size_t at = static_cast<std::size_t>(i);
    T* p = items_[at];
    if (!p) throw SceneFault(label_.text + "[" + std::to_string(i) + "] is left empty in the scene");
    if (!objectAlive(*world_, ids_[at]))
      throw SceneFault(label_.text + "[" + std::to_string(i) + "] refers to an object that has been removed");
    return *p;
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // Whether entry i exists and names an object (a scene may leave entries empty).
  bool present(long long i) const { return i >= 0 && static_cast<std::size_t>(i) < items_.size() && items_[i]; }
  void set(std::vector<T*> items) {
    items_ = std::move(items);
    ids_.clear();
    for (T* p : items_) {
      const Object* o = detail::ownerOf(p);
      ids_.push_back(o ? o->id() : 0);
      if (o) world_ = &o->world();
    }
  }
  void setLabel(std::string l) { label_.text = std::move(l); }

 private:
  std::vector<T*> items_;
  std::vector<ObjectId> ids_;
  const World* world_ = nullptr;  // the world its objects live in
  FieldLabel label_;
};

}  // namespace kovel
