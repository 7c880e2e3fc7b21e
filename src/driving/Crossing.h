#pragma once
// A place where people on foot cross the road: a zebra, or a crossing with lights. Its object
// stands on the road's centre line facing along the road; `width` runs across the road, `depth`
// along it (the stripes).
//
// At a zebra, drivers give way to anyone waiting at its kerb or on it. At a crossing with lights
// the people's signal shows WALK for the first seconds of the drivers' red, and drivers give way
// to anyone still on it. A person steps out only when every car coming could still stop before
// the crossing (`carsCanStop`), so nobody walks in front of a car that cannot stop.
//
// It also watches the player's car: crossing the near edge while the crossing is owed the way is
// the serious fault `crossing`; nearing a zebra, the car hears the crossing's voice prompt.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"

namespace kovel {

class ScriptRegistry;

class Crossing : public Script {
 public:
  static constexpr const char* kTypeName = "Crossing";
  static constexpr float kWalkFor = 3.0f;       // s of WALK at the start of the drivers' red
  static constexpr float kCarBrake = 4.0f;      // m/s^2 a careful driver stops with
  static constexpr float kReaction = 0.75f;     // s before the brake bites
  static constexpr float kStopMargin = 2.0f;    // m short of the crossing a car must be able to stop
  static constexpr float kVoiceReach = 45.0f;   // m before a zebra where its prompt is said

  float width = 8;          // m across the road
  float depth = 3;          // m along the road
  Ref<Object> light;        // the drivers' light, with its Red lamp; none at a zebra
  RefList<Object> stand;    // the people's red lamps
  RefList<Object> walk;     // the people's green lamps
  Ref<Sound> voice;         // said as the player's car nears; may be left empty

  void start() override;
  void update() override;

  bool zebra() const { return !light; }
  bool walkShown() const { return walkShown_; }
  // Whether drivers must stop before it now.
  bool owedTheWay() const;
  // Whether every car coming to it could still stop short of it, and none is on it.
  bool carsCanStop() const;
  // Metres from the point p, going along `forward` (unit, on the ground), to the crossing's near
  // edge; negative once p is past that edge. Huge for a way that does not cross it.
  float metresTo(Vec2 p, Vec2 forward) const;
  // Whether p lies on the crossing, `margin` metres round it included.
  bool covers(Vec2 p, float margin = 0) const;

  // What the people say of themselves: one waiting at its kerb, one on it.
  void setWaiting(ObjectId person, bool waiting);
  void setOnIt(ObjectId person, bool on);

 private:
  Vec2 centre() const;
  Vec2 along() const;  // unit, the road's direction
  std::vector<ObjectId> waiting_, onIt_;
  std::vector<ObjectId> cars_;
  ObjectId player_ = 0;  // the player's car (tag "Player"), found once
  bool walkShown_ = false;
  bool redLast_ = true;   // red lit in the last frame: a red lit at the start is not a fresh one
  float redFor_ = 1e9f;   // s since the drivers' red came on
  float lastAhead_ = 1e9f;  // where the player's car's nose was in the last frame
  bool voiced_ = false;
};

void registerCrossing(ScriptRegistry& registry);

}  // namespace kovel
