#pragma once
// The fault log on the player's car: every fault a lesson can see, as it happens, with the time
// since the engine started, the place on the level's route and what was measured. It only
// records: health, failure and completion stay the car rules' own. Each fault is also one trace
// line, "fault KIND SECONDS route=METRES NAME=VALUE...".
//
// Faults (kind): a hazard touched (`hazard`), a stop zone entered too fast (`stop-fast`) or left
// before GO (`stop-early`), a give-way entered without braking (`give-way`), a red light passed
// (`red-light`), the wrong side of the road (`wrong-side`), a no-entry place or car (`no-entry`),
// wheels off the road (`off-road`), a scrape against a house or a wall (`scrape`) or another car
// (`scrape-car`), a bend taken too fast (`bend-speed`); from the crossings, not giving way to
// people at or on one (`crossing`, serious) and touching a person on foot (`pedestrian`,
// dangerous); from the car's SpeedLimit, speeding (`speeding`, and `speeding-serious`);
// from the emergency stop, the brake pressed late after the call (`slow-reaction`)
// and going past the child without stopping (`no-stop`, serious); from a cyclist passed, too
// little room beside them (`pass-close`), a pass over a solid centre line (`pass-line`) or with
// a car coming near (`pass-oncoming`), all serious, and touching the rider (`cyclist`, dangerous).
//
// With `signalRules` (the lessons that teach signalling): a turn of the route taken without its
// way's indicator on as the turn begins (`no-signal`; off a roundabout, `no-signal-exit`), pulling
// away from the kerb at the start without signalling out into the road (`pull-away`), and the
// indicators left on for 10 s of driving with no turn to cancel them (`signal-on`).
//
// With `parkingRules` (the lessons that teach parking manoeuvres): touching another car is the
// serious `park-car` in place of `scrape-car`; the spaces record the rest (see Manoeuvre.h).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driving/Guidance.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Time.h"

namespace kovel {

class LevelController;

struct Fault {
  std::string kind;
  Ticks at = 0;          // game time of the fault
  double clock = 0;      // seconds since the engine started
  float route = 0;       // metres along the level's route
  Vec3 where{0.0f};
  // What was measured, by name: "speed" (km/h), "sideways" (m/s^2), "wheels" (count).
  std::vector<std::pair<std::string, float>> numbers;
  float number(const std::string& name) const;
};

// Solid things a car may touch without a fault: the ground, the road and its surfaces.
bool groundLike(const Object& o);

// Where along a route (points on the ground, in order) the point nearest `p` lies, in metres.
float metresAlong(const std::vector<Vec2>& route, Vec2 p);

class FaultLog : public Script {
 public:
  static constexpr const char* kTypeName = "FaultLog";

  Ref<LevelController> game;
  bool signalRules = false;
  bool parkingRules = false;

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(Object& other) override;
  void onTriggerExit(Object& other) override;
  void onCollision(Object& other) override;

  const std::vector<Fault>& faults() const { return faults_; }
  // A fault another script of the level saw the car make (a crossing, a person touched).
  void note(const std::string& kind, std::vector<std::pair<std::string, float>> numbers) {
    record(kind, std::move(numbers));
  }
  // Game time at which the engine started; the clock of every fault counts from it.
  Ticks engineStart() const { return engineStart_; }

 private:
  bool driving() const;
  float speedKmh() const;
  void record(const std::string& kind, std::vector<std::pair<std::string, float>> numbers);
  void watchStopZone();
  void watchLights();
  void watchWheels(float dt);
  void watchBends(float dt);
  void watchSignals(float dt);

  std::vector<Fault> faults_;
  std::vector<Vec2> route_;
  std::vector<RoadPiece> roads_;
  std::vector<float> bends_;  // metres along the route of the points where it turns
  std::optional<Vec2> end_;  // the level's last target: its finish or bay
  bool started_ = false;
  bool drivenThisStep_ = false;  // the car was driven as the present physics step began
  Ticks engineStart_ = 0;
  // The stop zone the car is in and whether GO has been given there.
  const Object* stopZone_ = nullptr;
  bool goGiven_ = false;
  // Each light of the level, and on which side of its line the car was in the last frame.
  struct Light {
    Object* light;
    float ahead;  // metres from the line along the way the light faces; positive before it
  };
  std::vector<Light> lights_;
  bool offRoad_ = false;
  float backOnRoad_ = 0;  // seconds on the road since the last off-road fault
  // The heading in the last frame, and whether the present bend has been recorded.
  float lastHeading_ = 0;
  bool haveHeading_ = false;
  bool bendRecorded_ = false;
  float calmFor_ = 0;
  std::vector<SignalledTurn> turns_;  // the route's turns that ask for a signal
  float lastAlong_ = -1;         // metres along the route in the last frame (-1: not yet)
  bool pulledAway_ = false;      // the car has moved off from where it started
  float signalMoving_ = 0;       // s driven with the indicators on since they came on
  float signalLastOn_ = 0;       // their time on in the last frame, to see them put on again
  bool signalRecorded_ = false;  // this time on was recorded as left on
};

}  // namespace kovel
