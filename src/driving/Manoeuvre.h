#pragma once
// A space the car is to be parked in by a manoeuvre: a bay it reverses into, or a space at the
// kerb behind a parked car. Its object stands on the ground at the space's middle; `width` runs
// across it (local x), `length` along it (local z), and the car must end facing its +z (a bay
// reversed into faces the road).
//
// The car is parked once its four wheels are inside, it is straight (within kStraight degrees)
// and it has stood still for kHold seconds: the tick (`done`) shows, and the last space of the
// level (`last`, once every other space is done too) wins the level. Nearing it, the car hears
// its voice prompt.
//
// It records the faults of the manoeuvre in the car's fault log: standing a while part-way in
// but not parked (`park-outside`, with the wheels outside and the angle askew), more corrections
// than a careful driver needs (`park-moves`: changes between forwards and reverse near the space
// past the first), and wheels up on the kerb (`kerb`, the pavement `kerb` names). Touching a car
// is the car's fault log's own (`park-car` in a lesson with parking rules).
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"

namespace kovel {

class ScriptRegistry;

class Manoeuvre : public Script {
 public:
  static constexpr const char* kTypeName = "Manoeuvre";
  static constexpr float kStraight = 10.0f;    // degrees from the space's line a parked car may be
  static constexpr float kHold = 1.5f;         // s standing parked
  static constexpr float kStandOutside = 3.0f; // s standing part-way in before it is a fault
  static constexpr int kMostCorrections = 2;   // changes of direction past the first
  static constexpr float kNear = 7.0f;         // m beyond the space's ends where moves count
  static constexpr float kVoiceReach = 30.0f;  // m from the space where its prompt is said

  float width = 3;
  float length = 5.6f;
  bool last = false;
  Ref<Object> done;   // shown once the car is parked
  Ref<Object> kerb;   // the pavement beside the space, if it is at a kerb
  Ref<Sound> voice;   // may be left empty

  void start() override;
  void update() override;

  bool parked() const { return done_; }
  // Whether the point p lies inside the space (the ground plane: x, z).
  bool inside(Vec2 p) const;
  // The space's middle and its direction (unit), on the ground.
  Vec2 middle() const;
  Vec2 facing() const;
  // The car's angle from the space's line, in degrees (0 to 180).
  float angleOf(Vec2 heading) const;

 private:
  void finish();
  ObjectId player_ = 0;
  bool done_ = false;
  bool voiced_ = false;
  float parkedFor_ = 0, standFor_ = 0;
  int lastWay_ = 0;   // +1 forwards, -1 reverse, 0 not yet moved near the space
  int changes_ = 0;
  bool movesRecorded_ = false, outsideRecorded_ = false, onKerb_ = false;
};

void registerManoeuvre(ScriptRegistry& registry);

}  // namespace kovel
