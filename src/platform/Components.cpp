// The built-in components' small behaviours, and the trace line each observable change writes.
#include <algorithm>

#include "platform/Format.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Script.h"
#include "platform/Sound.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {

// typeName() returns a reference, so each expansion keeps its string in a function-local static,
// built from the class's kTypeName on the first call and shared by later ones.
#define KOVEL_TYPE_NAME(T)                      \
  const std::string& T::typeName() const {      \
    static const std::string name = kTypeName;  \
    return name;                                \
  }
KOVEL_TYPE_NAME(Sound)
KOVEL_TYPE_NAME(Canvas)
KOVEL_TYPE_NAME(Image)
KOVEL_TYPE_NAME(Text)
KOVEL_TYPE_NAME(Button)
KOVEL_TYPE_NAME(Slider)
KOVEL_TYPE_NAME(MeshRenderer)
KOVEL_TYPE_NAME(Camera)
KOVEL_TYPE_NAME(Animator)
KOVEL_TYPE_NAME(Body)
KOVEL_TYPE_NAME(BoxCollider)
KOVEL_TYPE_NAME(CarController)
KOVEL_TYPE_NAME(CarCamera)
KOVEL_TYPE_NAME(DriveControls)
#undef KOVEL_TYPE_NAME

ComponentKinds componentKindsOf(const Component& c) {
  // dynamic_cast also succeeds for a base class, so a component gets the bit of every listed type
  // it derives from. Object::addComponent stores the result, and Object::get relies on it to skip
  // objects that can't hold the type.
  ComponentKinds kinds = 0;
#define KOVEL_KIND_PROBE(T) \
  if (dynamic_cast<const T*>(&c)) kinds |= kComponentKind<T>;
  KOVEL_COMPONENT_KINDS(KOVEL_KIND_PROBE)
#undef KOVEL_KIND_PROBE
  return kinds;
}

// ---- sound ----

Sound::~Sound() {
  // A sound that isn't attached has no object to reach the audio through.
  if (attached()) object().world().audio().soundGone(*this);
}

void Sound::play() {
  // The trace line and the flag come before the audio call, so both are in place when the audio
  // handles the sound. stop() keeps the same order.
  world().emit("play", object().path());
  playing_ = true;
  world().audio().play(*this);
}

void Sound::stop() {
  world().emit("stop", object().path());
  playing_ = false;
  world().audio().stop(*this);
}

void Sound::setVolume(float v) {
  volume_ = v;
  world().emit("volume", object().path() + " " + formatNumber(v));
  world().audio().volumeChanged(*this);
}

// ---- widgets ----

void Binding::invoke() const {
  // An unset binding does nothing, so Button and Slider invoke theirs without checking first.
  if (!*this) return;
  World& w = target->world();
  w.guarded(*target, [&] { op->call(*target, arg); });
}

void Image::setFill(float f) {
  // The trace shows the clamped value: setFill(1.5) writes 1.
  fill_ = std::clamp(f, 0.0f, 1.0f);
  world().emit("fill", object().path() + " " + formatNumber(fill_));
}

void Image::setColour(Colour c) {
  colour_ = c;
  world().emit("colour", object().path() + " " + formatNumber(c.r) + " " + formatNumber(c.g) + " " +
                             formatNumber(c.b) + " " + formatNumber(c.a));
}

void Text::setText(const std::string& t) {
  text_ = t;
  world().emit("text", object().path() + " " + t);
}

void Button::setPressable(bool p) {
  pressable_ = p;
  // Only turning it on is traced; turning it off changes the flag silently.
  if (p) world().emit("pressable", object().path());
}

bool Button::press() {
  // A hidden button, or one under a hidden parent, ignores the press without invoking onRefused,
  // which is kept for a shown button that isn't pressable. True is returned only after onPress has
  // been invoked.
  if (!object().shown()) return false;
  if (!pressable_) {
    onRefused.invoke();
    return false;
  }
  world().emit("press", object().path());
  onPress.invoke();
  return true;
}

void Slider::setInitial(float min, float max, float value) {
  min_ = min;
  // std::clamp needs min_ <= max_, so a reversed range collapses onto min: min 5, max 2, value 9
  // gives the range 5 to 5 and the value 5. Nothing is traced and onChange doesn't run.
  max_ = std::max(min, max);
  value_ = std::clamp(value, min_, max_);
}

void Slider::setValue(float v) {
  float before = value_;
  value_ = std::clamp(v, min_, max_);
  world().emit("slider", object().path() + " " + formatNumber(value_));
  // The comparison uses the clamped value: with a maximum of 10, setValue(12) on a slider already
  // at 10 writes a trace line but doesn't invoke onChange.
  if (value_ != before) onChange.invoke();
}

void Slider::setMaximum(float m) {
  // The maximum stops at min_, which keeps the range valid. A value left outside is pulled in
  // without a trace line or onChange: with 0 to 10 and value 8, setMaximum(5) leaves 5.
  max_ = std::max(m, min_);
  value_ = std::clamp(value_, min_, max_);
}

void Slider::setMinimum(float m) {
  // The mirror case: with 0 to 10, setMinimum(12) gives 10 to 10 and moves the value to 10.
  min_ = std::min(m, max_);
  value_ = std::clamp(value_, min_, max_);
}

// ---- rendering ----

void MeshRenderer::setTextureOffset(Vec2 uv) {
  offset_ = uv;
  world().emit("offset", object().path() + " " + formatNumber(uv.x) + " " + formatNumber(uv.y));
}

void Animator::setBool(const std::string& name, bool value) {
  params_[name] = value;
  world().emit("param", object().path() + " " + name + " " + (value ? "true" : "false"));
}

bool Animator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  // A parameter that was never set reads as false, and asking for it doesn't add it.
  return it != params_.end() && it->second;
}

// ---- physics ----

void Body::setDrag(float d) {
  drag_ = d;
  world().emit("drag", object().path() + " " + formatNumber(d));
}

void BoxCollider::setEnabled(bool on) {
  enabled_ = on;
  // Physics is told only when the collider is turned off; turning it on just sets the flag.
  if (!on) world().physics().objectGone(object().id());
}

// ---- vehicle ----

void CarController::setMaxEngineVolume(float v) {
  maxVolume_ = v;
  // The suffix tells this line from the "volume" line of Sound::setVolume, which has the bare
  // path.
  world().emit("volume", object().path() + ":engine-max " + formatNumber(v));
}

void CarController::setIdleEngineVolume(float v) {
  idleVolume_ = v;
  world().emit("volume", object().path() + ":engine-idle " + formatNumber(v));
}

// ---- names ----

const char* controlSchemeName(ControlScheme s) {
  switch (s) {
    case ControlScheme::TouchButtons: return "touch";
    case ControlScheme::SteeringWheel: return "wheel";
    case ControlScheme::Tilt: return "tilt";
  }
  // Reached only by a value outside the cases above. Without a default, compilers can warn when a
  // new enumerator has no case.
  return "?";
}

const char* adOpName(AdOp op) {
  switch (op) {
    case AdOp::ShowTopLeft: return "show-top-left";
    case AdOp::ShowTopRight: return "show-top-right";
    case AdOp::ShowBottomLeftRect: return "show-bottom-left";
    case AdOp::HideTopLeft: return "hide-top-left";
    case AdOp::HideTopRight: return "hide-top-right";
    case AdOp::HideBottomLeft: return "hide-bottom-left";
    case AdOp::Interstitial: return "interstitial";
  }
  return "?";
}

const char* dependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

namespace {
struct ShapeName {
  ShapeKind kind;
  const char* name;
};
// Read in both directions, by shapeKindName and parseShapeKind, so a kind and its spelling are
// kept in one place.
constexpr ShapeName kShapes[] = {
    {ShapeKind::Box, "box"},         {ShapeKind::Cylinder, "cylinder"},
    {ShapeKind::Plane, "plane"},     {ShapeKind::Sphere, "sphere"},
    {ShapeKind::Road, "road"},       {ShapeKind::RoadCorner, "road-corner"},
    {ShapeKind::Car, "car"},         {ShapeKind::SignPost, "sign-post"},
    {ShapeKind::TrafficLight, "traffic-light"}, {ShapeKind::Building, "building"},
    {ShapeKind::Tree, "tree"},       {ShapeKind::Marker, "marker"},
};
}  // namespace

const char* shapeKindName(ShapeKind k) {
  for (auto& s : kShapes)
    if (s.kind == k) return s.name;
  return "?";
}

bool parseShapeKind(const std::string& str, ShapeKind& out) {
  // The match is exact, including case, and out is left untouched when nothing matches.
  for (auto& s : kShapes)
    if (str == s.name) {
      out = s.kind;
      return true;
    }
  return false;
}

}  // namespace kovel
