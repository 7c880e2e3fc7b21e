#pragma once
// Something attached to a scene object: a game script, a sound, a widget, a body...
#include <cstdint>
#include <string>
#include <type_traits>

namespace kovel {

class Object;
class World;

// The built-in component types, each given a bit once, here. A component's kinds are the bits of
// its type and of its bases (a Button is a Widget too; every game script is a Script), worked out
// once when it is added to an object: the frame loop and Object::get find components by a bit
// test, not by a cast per component per frame.
#define KOVEL_COMPONENT_KINDS(X)                                                                \
  X(Script) X(Sound) X(Widget) X(Canvas) X(Image) X(Text) X(Button) X(Slider) X(MeshRenderer) \
  X(Camera) X(Animator) X(Body) X(BoxCollider) X(CarController) X(CarCamera) X(DriveControls)

using ComponentKinds = std::uint32_t;

enum class ComponentKind : unsigned {
#define KOVEL_KIND_ENUM(T) T,
  KOVEL_COMPONENT_KINDS(KOVEL_KIND_ENUM)
#undef KOVEL_KIND_ENUM
};

#define KOVEL_KIND_DECLARE(T) class T;
KOVEL_COMPONENT_KINDS(KOVEL_KIND_DECLARE)
#undef KOVEL_KIND_DECLARE

// The bit of a built-in type; 0 for a game script's own class.
template <class T>
inline constexpr ComponentKinds kComponentKind = 0;
#define KOVEL_KIND_BIT(T) \
  template <>             \
  inline constexpr ComponentKinds kComponentKind<T> = ComponentKinds(1) << unsigned(ComponentKind::T);
KOVEL_COMPONENT_KINDS(KOVEL_KIND_BIT)
#undef KOVEL_KIND_BIT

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
  // The built-in types it is (0 until it is added to an object).
  ComponentKinds kinds() const { return kinds_; }

 protected:
  Component() = default;

 private:
  friend class Object;
  Object* object_ = nullptr;
  ComponentKinds kinds_ = 0;
};

// The built-in kinds `c` is, found by casts: run once per component, when it is added.
ComponentKinds componentKindsOf(const Component& c);

// `c` as a T, or null: a bit test for a built-in type, a cast for any other (a game script's own
// class).
template <class T>
T* componentAs(Component* c) {
  using Bare = std::remove_const_t<T>;
  static_assert(std::is_base_of_v<Component, Bare>, "only components are found on objects");
  if constexpr (kComponentKind<Bare> != 0)
    return (c->kinds() & kComponentKind<Bare>) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

}  // namespace kovel
