#pragma once
// A slow road user ahead (a cyclist), or a car coming the other way, moved along its path of
// points at a steady speed in game time, facing the way it goes, stopping at the last point. It
// sets off once the player's car is driven and `startWithin` metres of `startAt` (of itself
// where none is given; 0: at once), saying its `voice` prompt if it has one.
//
// A cyclist (`cyclist`) also watches the player's car pass it. A pass begins when the car,
// close behind, puts a wheel over the centre line (which runs through `lineFrom` and `lineTo`,
// solid between them) or comes up beside the rider, and ends once the car is back on its side
// well ahead, or has dropped back. In it: the narrowest gap between the car's side and the rider while beside them, under
// `room` metres, is the serious fault `pass-close` (gap=); over the line where it is solid,
// `pass-line`; over it with a car coming the other way within `oncomingNear` metres,
// `pass-oncoming` (gap=). Each at most once a pass. Touched by the player's car the rider
// falls: the dangerous fault `cyclist`, and the level fails.
#include <cstddef>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"

namespace kovel {

class ScriptRegistry;

class RoadUser : public Script {
 public:
  static constexpr const char* kTypeName = "RoadUser";
  static constexpr float kCarHalfWidth = 0.9f;   // m, the shipped car's
  static constexpr float kCarHalfLength = 2.1f;  // m
  static constexpr float kRiderHalfLength = 0.9f;  // m, a bicycle's

  RefList<Object> points;   // the path
  float speed = 4.5f;       // m/s
  Ref<Object> startAt;      // where the player's car sets it off; none: its own place
  float startWithin = 0;    // m
  bool cyclist = false;
  float width = 0.6f;       // m across, the rider's
  Ref<Object> lineFrom, lineTo;  // on the centre line: the ends of its solid stretch
  float room = 1.5f;        // m kept beside a cyclist
  float oncomingNear = 60;  // m to a car coming the other way that makes a pass dangerous
  Ref<Sound> voice;         // said as it sets off; may be left empty

  void start() override;
  void update() override;
  void onTriggerEnter(Object& other) override;

  bool moving() const { return state_ == State::Moving; }
  bool waiting() const { return state_ == State::Waiting; }
  // The unit direction it goes in (on the ground), and its place.
  Vec2 way() const { return way_; }
  Vec2 place() const;
  // Metres from the centre line to p, positive on this road user's side of it.
  float fromCentreLine(Vec2 p) const;
  // Whether the centre line is solid anywhere from a to b (both on the road).
  bool solidBetween(Vec2 a, Vec2 b) const;
  bool passing() const { return passing_; }

 private:
  enum class State { Waiting, Moving, Arrived, Down };
  void watchPass(Object& car);
  // The nearest car coming the other way ahead of `p`, in metres along the road; huge if none.
  float oncomingFrom(Vec2 p, Vec2 forward);

  State state_ = State::Waiting;
  std::size_t next_ = 0;
  Vec2 way_{0, 1};
  ObjectId player_ = 0;
  bool passing_ = false;
  bool beside_ = false;
  float narrowest_ = 1e9f;
  bool closeRecorded_ = false, lineRecorded_ = false, oncomingRecorded_ = false;
};

void registerRoadUser(ScriptRegistry& registry);

}  // namespace kovel
