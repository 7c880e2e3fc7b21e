#pragma once
// The emergency stop: a child who runs out into the road after a ball, the one person on foot
// who steps in front of a car that may not be able to stop. The script sits on the child; its
// object's place is where the child stops in the car's lane and its facing the way the car
// comes along the road.
//
// It waits behind the hedge at `from` until the player's car's nose is `callWithin` metres
// before that place, then the examiner calls "Stop!" (`voice`, with its caption), the ball rolls
// out across the road to `ballTo`, and `runAfter` seconds later the child runs after it into the
// lane. There it stands still, frightened, until the car has stood for `standFor` seconds (or
// has gone past), then walks on over to the ball at the far kerb, `across`.
//
// It marks the driver: the brake first pressed (or the car first standing) more than
// `slowReaction` seconds after the call is the driving fault `slow-reaction`; going past the child's place without having stopped is
// the serious fault `no-stop`; touching the child is the dangerous fault `pedestrian`, which ends
// the level, as for anyone on foot.
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"

namespace kovel {

class ScriptRegistry;

class RunOut : public Script {
 public:
  static constexpr const char* kTypeName = "RunOut";

  Ref<Object> from;         // where the child waits, out of sight
  Ref<Object> across;       // the far kerb, where the ball comes to rest and the child goes on to
  Ref<Object> ball;         // a ball standing by the child
  Ref<Object> ballTo;       // where the ball stops rolling
  Ref<Sound> voice;         // the examiner's call
  float callWithin = 30;    // m from the car's nose to the child's place at the call
  float runAfter = 0.5f;    // s from the call until the child sets off
  float runSpeed = 3.5f;    // m/s, running out
  float walkSpeed = 1.4f;   // m/s, walking on
  float ballSpeed = 5.0f;   // m/s the ball rolls at
  float standFor = 1.0f;    // s the car stands before the child goes on
  float slowReaction = 1.5f;  // s from the call to the brake; slower is a fault

  void start() override;
  void update() override;
  void onTriggerEnter(Object& other) override;

  enum class State { Waiting, Called, Running, Frozen, WalkingOn, Done, Down };
  State state() const { return state_; }
  // Whether the examiner has called the stop and the road ahead is not yet clear: the car
  // should be braking or standing.
  bool stopCalled() const { return state_ != State::Waiting && state_ != State::Done; }
  // s from the call until the brake was pressed or the car stood; negative until then.
  float reaction() const { return reaction_; }

 private:
  // Moves `o` towards `to` by `metres`; true once there.
  static bool moveTowards(Object& o, Vec3 to, float metres);

  State state_ = State::Waiting;
  ObjectId player_ = 0;
  Vec3 place_{0.0f};       // where the child stops, and the car's way along the road there
  Vec3 way_{0, 0, 1};
  float since_ = 0;        // s since the call
  float calledAt_ = 0;     // km/h of the car at the call
  float reaction_ = -1;
  float stood_ = 0;        // s the car has stood since the call
  bool stopped_ = false;   // the car has come to a stop since the call
  bool passed_ = false;    // the car's nose has gone past the child's place
  float phase_ = 0;        // rad of the child's legs' swing
  bool ballRolling_ = false;
};

void registerRunOut(ScriptRegistry& registry);

}  // namespace kovel
