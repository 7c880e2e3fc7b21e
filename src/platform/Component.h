#pragma once
// Something attached to a scene object: a game script, a sound, a widget, a body...
#include <string>

namespace kovel {

class Object;
class World;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  // False until the component is added to an object (a scene file refused halfway leaves some unattached).
  bool attached() const { return object_ != nullptr; }
  World& world() const;
  // The name of the component's type as scene files write it ("Sound", "Player1").
  virtual const std::string& typeName() const = 0;

 protected:
  Component() = default;

 private:
  friend class Object;
  Object* object_ = nullptr;
};

}  // namespace kovel
