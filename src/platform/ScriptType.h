/*
 * Turns typed members and methods of script classes into tables of named, type-erased closures, so
 * that callers holding only a Script& and a name can set fields and call operations. A ScriptType
 * is filled by chained calls after it is added to the registry; each call captures a member
 * pointer and appends a description. Later a type is looked up by name, makes a script, and its
 * descriptions are applied to that script. The descriptions hold no script themselves, so one
 * table serves all instances of a type.
 */
#pragma once
// Scripts register their fields and operations once, by name, so that scene files can wire
// them and nothing else can be called from data.
//
//   reg.add<Healthbar>("Healthbar")
//      .field("slider", &Healthbar::slider)
//      .op("Sethealth", &Healthbar::Sethealth);
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sequence.h"

namespace kovel {

// Each kind has a matching FieldTraits specialization below, which picks it at compile time from
// the member's C++ type; a new kind needs both.
enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Colour, Gradient, Ref, RefList };
const char* fieldKindName(FieldKind k);

// A field's value as the scene loader resolved it from the file.
struct FieldValue {
  // The field's kind decides which member is read, and the rest are ignored. A Float field reads f
  // and not i, so a whole number such as 3 has to be in f to reach it.
  long long i = 0;
  double f = 0;
  bool b = false;
  std::string s;
  std::vector<double> v;
  Colour colour;
  Gradient gradient;
  Object* object = nullptr;           // Ref: the object at the path, or null
  std::vector<Object*> objects;       // RefList
};

struct FieldDesc {
  std::string name;
  FieldKind kind;
  // Stays empty for kinds that are not references.
  std::string refType;  // what a Ref or RefList must find on the object ("Sound", "object")
  // Stores the value; returns an empty string, or what is wrong ("has no Sound").
  std::function<std::string(Script&, const FieldValue&)> assign;
  std::function<void(Script&, const std::string& label)> label;
};

enum class ArgKind { None, Int, String };
const char* argKindName(ArgKind k);

// An operation reads the member its ArgKind names; with None, neither is looked at.
struct OpArg {
  long long i = 0;
  std::string s;
};

struct OpDesc {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool sequence = false;  // calling it starts the sequence on the script
  std::function<void(Script&, const OpArg&)> call;
};

class ScriptTypeBase {
 public:
  explicit ScriptTypeBase(std::string name) : name_(std::move(name)) {}
  virtual ~ScriptTypeBase() = default;
  const std::string& name() const { return name_; }
  const std::vector<FieldDesc>& fields() const { return fields_; }
  const FieldDesc* field(const std::string& n) const;
  const OpDesc* op(const std::string& n) const;
  const std::vector<OpDesc>& ops() const { return ops_; }
  // A new script of this type, its reference fields labelled "Type.field".
  std::unique_ptr<Script> make() const;

 protected:
  virtual std::unique_ptr<Script> create() const = 0;
  std::string name_;
  std::vector<FieldDesc> fields_;
  std::vector<OpDesc> ops_;
};

namespace detail {

// Says how a reference of type T is found on an object and what it is called in a fault. T must
// supply kTypeName, the word after "has no".
template <class T>
struct RefTarget {
  static const char* name() { return T::kTypeName; }
  static T* find(Object& o) { return o.get<T>(); }
};
// An object reference takes the object itself instead of looking for a component, so this lookup
// cannot fail.
template <>
struct RefTarget<Object> {
  static const char* name() { return "object"; }
  static Object* find(Object& o) { return &o; }
};

// Left undefined on purpose of the lookup: registering a member whose type has no specialization
// fails to compile.
template <class T>
struct FieldTraits;
template <> struct FieldTraits<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static std::string assign(int& m, const FieldValue& v) { m = static_cast<int>(v.i); return {}; }
};
template <> struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static std::string assign(float& m, const FieldValue& v) { m = static_cast<float>(v.f); return {}; }
};
template <> struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static std::string assign(bool& m, const FieldValue& v) { m = v.b; return {}; }
};
template <> struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static std::string assign(std::string& m, const FieldValue& v) { m = v.s; return {}; }
};
template <> struct FieldTraits<Vec2> {
  static constexpr FieldKind kind = FieldKind::Vec2;
  // Reads v by index with no length check, so the value must already hold at least two numbers;
  // Vec3 below needs three.
  static std::string assign(Vec2& m, const FieldValue& v) {
    m = Vec2(float(v.v[0]), float(v.v[1]));
    return {};
  }
};
template <> struct FieldTraits<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static std::string assign(Vec3& m, const FieldValue& v) {
    m = Vec3(float(v.v[0]), float(v.v[1]), float(v.v[2]));
    return {};
  }
};
template <> struct FieldTraits<Colour> {
  static constexpr FieldKind kind = FieldKind::Colour;
  static std::string assign(Colour& m, const FieldValue& v) { m = v.colour; return {}; }
};
template <> struct FieldTraits<Gradient> {
  static constexpr FieldKind kind = FieldKind::Gradient;
  static std::string assign(Gradient& m, const FieldValue& v) { m = v.gradient; return {}; }
};
template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr FieldKind kind = FieldKind::Ref;
  static std::string assign(Ref<T>& m, const FieldValue& v) {
    // No object is a valid value: it clears the reference and reports success. An object without
    // the wanted component is a fault, and then m keeps its former target.
    if (!v.object) { m.set(nullptr); return {}; }
    T* t = RefTarget<T>::find(*v.object);
    if (!t) return std::string("has no ") + RefTarget<T>::name();
    m.set(t);
    return {};
  }
};
template <class T>
struct FieldTraits<RefList<T>> {
  static constexpr FieldKind kind = FieldKind::RefList;
  static std::string assign(RefList<T>& m, const FieldValue& v) {
    // Collected apart from m, so a fault at a later entry leaves the member's list as it was.
    std::vector<T*> items;
    for (std::size_t i = 0; i < v.objects.size(); ++i) {
      Object* o = v.objects[i];
      T* t = o ? RefTarget<T>::find(*o) : nullptr;
      // Entries count from 0. For objects {A, null, B} where B lacks a Sound, the null passes and
      // the result is "entry 2 has no Sound".
      if (o && !t) return "entry " + std::to_string(i) + " has no " + RefTarget<T>::name();
      // A null entry is kept as null, not dropped, so positions in the list match those in the
      // value.
      items.push_back(t);
    }
    m.set(std::move(items));
    return {};
  }
};

// Tells ScriptType::field whether a member is a reference or a list of them, and exposes the type
// referred to as Target.
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsRef<RefList<T>> : std::true_type { using Target = T; };

}  // namespace detail

template <class S>
class ScriptType : public ScriptTypeBase {
 public:
  using ScriptTypeBase::ScriptTypeBase;

  template <class T>
  ScriptType& field(std::string name, T S::*member) {
    using Traits = detail::FieldTraits<T>;
    FieldDesc d;
    d.name = std::move(name);
    d.kind = Traits::kind;
    // Decided at compile time, because setLabel and Target are needed just for reference members
    // and the other branch must compile for an int or a string.
    if constexpr (detail::IsRef<T>::value) {
      d.refType = detail::RefTarget<typename detail::IsRef<T>::Target>::name();
      d.label = [member](Script& s, const std::string& l) { (static_cast<S&>(s).*member).setLabel(l); };
    } else {
      // A do-nothing function rather than an empty one, since calling an empty std::function
      // throws; label can thus be called on any field.
      d.label = [](Script&, const std::string&) {};
    }
    // The cast is unchecked: a description may be applied only to a script of the type S it was
    // registered for.
    d.assign = [member](Script& s, const FieldValue& v) { return Traits::assign(static_cast<S&>(s).*member, v); };
    fields_.push_back(std::move(d));
    return *this;
  }

  ScriptType& op(std::string name, void (S::*f)()) {
    ops_.push_back({std::move(name), ArgKind::None, false, [f](Script& s, const OpArg&) { (static_cast<S&>(s).*f)(); }});
    return *this;
  }
  ScriptType& op(std::string name, void (S::*f)(int)) {
    // The long long argument is narrowed to int here, so its range has to be checked before the
    // call.
    ops_.push_back({std::move(name), ArgKind::Int, false,
                    [f](Script& s, const OpArg& a) { (static_cast<S&>(s).*f)(static_cast<int>(a.i)); }});
    return *this;
  }
  ScriptType& op(std::string name, void (S::*f)(std::string)) {
    ops_.push_back({std::move(name), ArgKind::String, false, [f](Script& s, const OpArg& a) { (static_cast<S&>(s).*f)(a.s); }});
    return *this;
  }
  // A timed sequence: calling it from data starts a run on the script.
  ScriptType& op(std::string name, Sequence (S::*f)()) {
    // Calling the method only makes the Sequence; run then executes it up to its first wait and
    // ties it to the script, so stopAllSequences ends it too.
    ops_.push_back({std::move(name), ArgKind::None, true,
                    [f](Script& s, const OpArg&) { s.run((static_cast<S&>(s).*f)()); }});
    return *this;
  }
  // A timed sequence made by `make`: many operations of one routine, each with its own data.
  ScriptType& sequenceOp(std::string name, std::function<Sequence(S&)> make) {
    // The closure keeps make and its captured data for as long as the type lives, and calls it
    // afresh for each start, so repeated calls get separate runs.
    ops_.push_back({std::move(name), ArgKind::None, true,
                    [make = std::move(make)](Script& s, const OpArg&) { s.run(make(static_cast<S&>(s))); }});
    return *this;
  }

 protected:
  // Requires S to have a default constructor; fields get their values afterwards through assign.
  std::unique_ptr<Script> create() const override { return std::make_unique<S>(); }
};

class ScriptRegistry {
 public:
  template <class S>
  ScriptType<S>& add(const std::string& name) {
    auto t = std::make_unique<ScriptType<S>>(name);
    auto& ref = *t;
    // The type lives on the heap, so ref stays valid while other types are added. Adding the same
    // name again destroys the earlier type, along with anything still pointing to it.
    types_[name] = std::move(t);
    return ref;
  }
  const ScriptTypeBase* find(const std::string& name) const {
    auto it = types_.find(name);
    // An unknown name gives null, which the caller must test for.
    return it == types_.end() ? nullptr : it->second.get();
  }

 private:
  std::map<std::string, std::unique_ptr<ScriptTypeBase>> types_;
};

}  // namespace kovel
