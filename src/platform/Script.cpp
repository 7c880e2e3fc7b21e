/*
 * Ties a script to its runs in the scheduler, and lets a registered type build scripts and look up
 * its fields and operations by name. Sequences go through the scheduler, which lists each run
 * under the script that owns it. make() links a new script to its type, and typeName() reads that
 * link back.
 */
#include "platform/Script.h"

#include "platform/ScriptType.h"
#include "platform/World.h"

namespace kovel {

Script::~Script() {
  // ~0u is the scheduler's kNone, the mark of a script that owns no runs.
  if (runHead_ != ~0u) object().world().scheduler().stopAll(*this);
}

// The sequence comes by value, so when it is dropped its destructor frees the coroutine frame and
// none of its body has run.
void Script::run(Sequence seq) {
  // A hidden object runs no sequences: the run is dropped unstarted.
  if (!object().shown()) return;
  world().scheduler().start(*this, std::move(seq));
}

void Script::stopAllSequences() { world().scheduler().stopAll(*this); }

void Script::setEnabled(bool on) {
  world().emit(on ? "enable" : "disable", object().path() + " " + typeName());
  enabled_ = on;
}

const std::string& Script::typeName() const {
  static const std::string unnamed = "Script";
  return type_ ? type_->name() : unnamed;
}

const FieldDesc* ScriptTypeBase::field(const std::string& n) const {
  for (auto& f : fields_)
    if (f.name == n) return &f;
  return nullptr;
}

const OpDesc* ScriptTypeBase::op(const std::string& n) const {
  for (auto& o : ops_)
    if (o.name == n) return &o;
  return nullptr;
}

// The script keeps a bare pointer to this type, so the type has to outlive it.
std::unique_ptr<Script> ScriptTypeBase::make() const {
  auto s = create();
  s->type_ = this;
  for (auto& f : fields_) f.label(*s, name_ + "." + f.name);
  return s;
}

const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::Bool: return "true or false";
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "a list of 2 numbers";
    case FieldKind::Vec3: return "a list of 3 numbers";
    case FieldKind::Colour: return "a list of 3 or 4 numbers from 0 to 1";
    case FieldKind::Gradient: return "a list of {\"at\", \"colour\"} keys";
    case FieldKind::Ref: return "an object path or null";
    case FieldKind::RefList: return "a list of object paths";
  }
  return "?";
}

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an integer argument";
    case ArgKind::String: return "a string argument";
  }
  return "?";
}

}  // namespace kovel
