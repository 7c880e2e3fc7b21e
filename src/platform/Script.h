#pragma once
// Base of the game's scripts: component classes whose calls the frame loop makes.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace kovel {

class ScriptTypeBase;

class Script : public Component {
 public:
  ~Script() override;

  // Called once when the object is created, or first shown if it starts hidden, before any
  // start-up of the scene.
  virtual void awake() {}
  // Called once, at the first frame in which the script is enabled and its object shown.
  virtual void start() {}
  virtual void update() {}       // every frame
  virtual void lateUpdate() {}   // every frame, after all per-frame rules and sequences
  virtual void fixedUpdate() {}  // every physics step, before the physics moves
  virtual void onTriggerEnter(Object& /*other*/) {}
  virtual void onTriggerExit(Object& /*other*/) {}
  virtual void onCollision(Object& /*other*/) {}

  // Runs the sequence at once up to its first wait; the run belongs to this script.
  void run(Sequence seq);
  // Ends every run this script owns; none of them is ever resumed.
  void stopAllSequences();

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  void setInitiallyEnabled(bool on) { enabled_ = on; }  // the scene file's flag
  bool started() const { return started_; }

  const std::string& typeName() const override;
  const ScriptTypeBase* type() const { return type_; }

 private:
  friend class Scheduler;
  friend class World;
  friend class ScriptTypeBase;
  const ScriptTypeBase* type_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  std::uint32_t runHead_ = ~0u;
};

}  // namespace kovel
