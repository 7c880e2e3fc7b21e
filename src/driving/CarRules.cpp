// The car's start-up, damage, collision rule and trigger dispatch table.
#include "driving/CarRules.h"

#include <string>

#include "driving/Healthbar.h"
#include "driving/LevelController.h"
#include "platform/Physics.h"
#include "platform/SceneFault.h"
#include "platform/World.h"

namespace kovel {

namespace {
// From the default maxhealth of 100 the health goes 80, 60, 40, 20, 0, so the fifth hit fails the
// level. The health-box penalty in update() uses its own literal 20 and does not follow a change
// made here.
constexpr int kHitDamage = 20;
constexpr float kStoppingDrag = 15;  // the car coasts to a halt in the end or parking trigger
}  // namespace

// The reactions of the dispatch table. Each takes the car script and the touched object.
struct TriggerRows {
  using Reaction = void (*)(CarRules& car, Object& touched);
  // Rows hold only literals and plain function pointers, which lets the whole table be constexpr.
  // A reaction that needs a parameter takes it as a template argument, since a pointer of this
  // type can carry no captured state.
  struct Row {
    const char* tag;  // compared exactly, letter case included
    Reaction react;
    // Set for signs that prompt once; a row without it reacts again on each new entry.
    bool removesTouched;  // after the reaction has started its sequence
  };

  // Turns a checkpoint step or sign prompt into a Reaction: each Step makes its own instantiation
  // with the plain signature the table needs. The call creates the sequence and run() starts it on
  // the car's script.
  template <Sequence (CarRules::*Step)()>
  static void start(CarRules& car, Object&) {
    car.run((car.*Step)());
  }
  // Shared by the "healthdown" and "Player" rows. Unlike the "healthdown" case in onCollision, it
  // does not vibrate.
  static void damage(CarRules& car, Object&) { car.TakeDamage(kHitDamage); }
  // An "Enemy" entered as a trigger counts as forbidden entry; the same tag met as a collision is
  // reported as an oncoming car.
  static void fail(CarRules& car, Object&) { car.failLevel(FailReason::ForbiddenEntry); }
  // The drag goes up before the sequence starts, so the car is already slowing while completion
  // runs. Nothing here restores the earlier drag.
  static void reachEnd(CarRules& car, Object&) {
    car.body().setDrag(kStoppingDrag);
    car.run(car.completeL1());
  }
  static void park(CarRules& car, Object&) {
    car.body().setDrag(kStoppingDrag);
    car.run(car.Parkingcomplete());
  }
  static void stopSign(CarRules& car, Object& touched) { car.stopSignEntered(touched); }
  static void healthBox(CarRules& car, Object&) { car.healthBoxEntered(); }
  // Light is a zero-based index while the tags count from one: "TLight4" shows TrafficLights[3]
  // and runs Trafic1L10. The light is shown at once, ahead of anything the prompt waits for.
  template <int Light, Sequence (CarRules::*Prompt)()>
  static void trafficLight(CarRules& car, Object&) {
    car.game->TrafficLights[Light].show();
    car.run((car.*Prompt)());
  }
  static void clap(CarRules& car, Object&) { car.game->Clap->play(); }

  // Every row is tested on every entry, in this order; a match does not end the dispatch.
  // The five tags "CheckpointL8i".."CheckpointL8v" match two rows each. The level-10 chain's
  // tags have a lower-case "l", its steps an upper-case one; the second L8 rows the reverse.
  static constexpr Row kRows[] = {
      {"healthdown", &damage, false},
      {"Enemy", &fail, false},
      {"CompleteL1", &reachEnd, false},
      {"ParkingCompleteL", &park, false},
      {"CheckpointL5i", &start<&CarRules::checkpointL5i>, false},
      {"CheckpointL5ii", &start<&CarRules::checkpointL5ii>, false},
      {"CheckpointL5iii", &start<&CarRules::checkpointL5iii>, false},
      {"CheckpointL5iv", &start<&CarRules::checkpointL5iv>, false},
      {"CheckpointL5v", &start<&CarRules::checkpointL5v>, false},
      {"CheckpointL5vi", &start<&CarRules::checkpointL5vi>, false},
      {"CheckpointL6i", &start<&CarRules::checkpointL6i>, false},
      {"CheckpointL6ii", &start<&CarRules::checkpointL6ii>, false},
      {"CheckpointL6iii", &start<&CarRules::checkpointL6iii>, false},
      {"CheckpointL6iv", &start<&CarRules::checkpointL6iv>, false},
      {"CheckpointL6v", &start<&CarRules::checkpointL6v>, false},
      {"CheckpointL6vi", &start<&CarRules::checkpointL6vi>, false},
      {"CheckpointL7i", &start<&CarRules::checkpointL7i>, false},
      {"CheckpointL7ii", &start<&CarRules::checkpointL7ii>, false},
      {"CheckpointL7iii", &start<&CarRules::checkpointL7iii>, false},
      {"CheckpointL7iv", &start<&CarRules::checkpointL7iv>, false},
      {"CheckpointL7v", &start<&CarRules::checkpointL7v>, false},
      {"CheckpointL7vi", &start<&CarRules::checkpointL7vi>, false},
      {"CheckpointL7vii", &start<&CarRules::checkpointL7vii>, false},
      {"CheckpointL7viii", &start<&CarRules::checkpointL7viii>, false},
      {"CheckpointL8i", &start<&CarRules::checkpointL8i>, false},
      {"CheckpointL8ii", &start<&CarRules::checkpointL8ii>, false},
      {"CheckpointL8iii", &start<&CarRules::checkpointL8iii>, false},
      {"CheckpointL8iv", &start<&CarRules::checkpointL8iv>, false},
      {"CheckpointL8v", &start<&CarRules::checkpointL8v>, false},
      {"CheckpointL8vi", &start<&CarRules::checkpointL8vi>, false},
      {"CheckpointL8i", &start<&CarRules::checkpointl8i>, false},
      {"CheckpointL8ii", &start<&CarRules::checkpointl8ii>, false},
      {"CheckpointL8iii", &start<&CarRules::checkpointl8iii>, false},
      {"CheckpointL8iv", &start<&CarRules::checkpointl8iv>, false},
      {"CheckpointL8v", &start<&CarRules::checkpointl8v>, false},
      {"Checkpointl101", &start<&CarRules::checkpointL101>, false},
      {"Checkpointl102", &start<&CarRules::checkpointL102>, false},
      {"Checkpointl103", &start<&CarRules::checkpointL103>, false},
      {"Checkpointl104", &start<&CarRules::checkpointL104>, false},
      {"Checkpointl105", &start<&CarRules::checkpointL105>, false},
      {"Checkpointl106", &start<&CarRules::checkpointL106>, false},
      {"Checkpointl107", &start<&CarRules::checkpointL107>, false},
      {"Checkpointl108", &start<&CarRules::checkpointL108>, false},
      {"Checkpointl109", &start<&CarRules::checkpointL109>, false},
      {"Checkpointl1010", &start<&CarRules::checkpointL1010>, false},
      {"Checkpointl1011", &start<&CarRules::checkpointL1011>, false},
      {"Checkpointl1012", &start<&CarRules::checkpointL1012>, false},
      {"Stop", &stopSign, false},
      {"healthbox", &healthBox, false},
      {"Player", &damage, false},
      {"TLight1", &trafficLight<0, &CarRules::Trafic1L3>, false},
      {"TLight2", &trafficLight<1, &CarRules::Trafic2L3>, false},
      {"TLight3", &trafficLight<2, &CarRules::Trafic3L3>, false},
      {"TLight4", &trafficLight<3, &CarRules::Trafic1L10>, false},
      {"TLight5", &trafficLight<4, &CarRules::Trafic2L10>, false},
      {"Yieldpng", &start<&CarRules::YieldSign>, true},
      {"DontEnter", &start<&CarRules::Dontenter>, true},
      {"HitPng", &start<&CarRules::Hitpng>, true},
      {"RedHitPng", &start<&CarRules::RedHitpng>, true},
      {"roadbndsignL", &start<&CarRules::RoadBendSignL>, true},
      {"roadbndsignR", &start<&CarRules::RoadBendSignR>, true},
      {"nouturn", &start<&CarRules::NOuTurnSign>, true},
      {"Noright", &start<&CarRules::NoRight>, true},
      {"Noleft", &start<&CarRules::NoLeft>, true},
      {"RoundChowk", &start<&CarRules::roundchowk>, true},
      {"Clap", &clap, true},
      {"HitRed", &start<&CarRules::hitred>, true},
  };
};

// The comparison matters when another car has already registered itself in start(): destroying the
// older one must then leave the newer pointer alone.
CarRules::~CarRules() {
  if (manager == this) manager = nullptr;  // no later scene may reach a car that is gone
}

// Throws instead of returning null, so callers such as reachEnd can use the reference unchecked.
// The lookup is made on each call, so a missing Body shows up only when one is needed.
Body& CarRules::body() const {
  if (Body* b = object().get<Body>()) return *b;
  throw SceneFault("Player1 on " + object().path() + ": the car carries no Body");
}

// Health is refilled from maxhealth, whatever currentHealth held before. The class-wide stop,
// brake and health-box flags are not touched and keep the values an earlier scene left.
void CarRules::start() {
  manager = this;
  currentHealth = maxhealth;
  healthbar->setMaxHealth(maxhealth);
}

// The bar is given the new value before the failure check, so it shows the final hit as well. That
// value is not clamped: a hit of 20 at 0 health sends it -20.
void CarRules::TakeDamage(int damage) {
  currentHealth -= damage;
  healthbar->Sethealth(currentHealth);
  // Every hit at or below zero fails the level again; nothing keeps health from going lower.
  if (currentHealth <= 0) failLevel(FailReason::HealthEmpty);
}

// The reason is stored before the failure sequence is created. If an "Enemy" trigger fails the
// level and health then runs out, ForbiddenEntry stays as the reason, though the sequence is
// started a second time.
void CarRules::failLevel(FailReason why) {
  if (why == FailReason::HealthEmpty) world().debug("gamefail");
  if (game->failedBecause == FailReason::Unsaid) game->failedBecause = why;  // the first says why
  run(game->levelFailed());
}

void CarRules::onCollision(Object& other) {
  const std::string& tag = other.tag();
  if (tag == "healthdown") {
    TakeDamage(kHitDamage);
    world().vibrate();
  }
  if (tag == "Enemy") failLevel(FailReason::OncomingCar);
}

void CarRules::onTriggerEnter(Object& touched) {
  // Copied: a reaction may change what the touched object is.
  const std::string tag = touched.tag();
  // For "CheckpointL8i" this runs checkpointL8i and later checkpointl8i, hiding entries 36 and 42.
  // Stopping at the first match would leave 42 shown.
  for (const TriggerRows::Row& row : TriggerRows::kRows) {
    if (tag != row.tag) continue;
    row.react(*this, touched);
    // Removal waits until the reaction has had its use of the object. No tag with two rows sets
    // this flag, so one entry removes an object at most once.
    if (row.removesTouched) touched.remove();
  }
}

// Leaving the stop volume before braking ends the chance of a go prompt, as update() needs this
// flag to start GO(). The stopgo() already running still hides the stop image when its 2 s are up.
void CarRules::onTriggerExit(Object& other) {
  if (other.tag() == "Stop") atStopSign = false;
}

}  // namespace kovel
