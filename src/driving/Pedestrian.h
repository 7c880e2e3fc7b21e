#pragma once
// A person on foot: walks its path of points round and round at a walking pace, swinging its
// legs and arms, and crosses the road only at the crossings it is given. At a crossing's kerb it
// waits (the crossing knows, and drivers give way to it at a zebra) until it may go: at a zebra
// when every car coming could still stop, at lights when WALK shows and the same holds. On the
// crossing it walks a little faster and tells the crossing it is on it until it reaches the far
// kerb. Touched by the player's car it falls, the fault log records the dangerous fault
// `pedestrian` and the level fails.
#include <cstddef>

#include "driving/FailReason.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"

namespace kovel {

class Crossing;
class ScriptRegistry;

class Pedestrian : public Script {
 public:
  static constexpr const char* kTypeName = "Pedestrian";
  static constexpr float kStride = 1.4f;      // m walked in one swing of the legs, there and back
  static constexpr float kLegSwing = 0.45f;   // rad either way at the hips
  static constexpr float kArmSwing = 0.35f;   // rad either way at the shoulders

  RefList<Object> points;     // the path, walked in order and round again
  RefList<Object> crossings;  // objects with a Crossing script: the only places it crosses
  float speed = 1.3f;         // m/s on the pavement
  float crossSpeed = 1.7f;    // m/s on a crossing
  float startWithin = 0;      // m: it stands until the player's car is this near (0: walks at once)

  void start() override;
  void update() override;
  void onTriggerEnter(Object& other) override;

  enum class State { Standing, Walking, Waiting, Crossing, Down };
  State state() const { return state_; }

 private:
  // The crossing the path's leg from point `from` to the next one goes over, or null.
  Crossing* crossingOn(std::size_t from) const;
  void swing(float metres);
  void arrive();

  State state_ = State::Standing;
  std::size_t next_ = 0;       // the point being walked to
  Crossing* at_ = nullptr;     // the crossing waited at or walked over
  float phase_ = 0;            // rad of the legs' swing
  ObjectId player_ = 0;        // the player's car (tag "Player"), found once
};

// Swings the legs and arms hung from `person`'s "HipL", "HipR", "ShoulderL" and "ShoulderR" for
// `metres` more walked; `phase` (rad) is the swing kept between calls.
void swingLimbs(Object& person, float& phase, float metres);
// The player's car touching `person`: knocked over onto the road, the dangerous fault `kind`
// (a person on foot's `pedestrian`) with the car's speed, and the level failed for `why`. False
// (nothing done) for anything else, or a car whose drive is already over.
bool knockedDownBy(Object& person, Object& other, const char* kind = "pedestrian",
                   FailReason why = FailReason::PersonHit);

void registerPedestrian(ScriptRegistry& registry);

}  // namespace kovel
