// The car's start-up, damage, collision rule and trigger dispatch table.
#include "driving/CarRules.h"

#include <string>

#include "driving/CheckpointChains.h"
#include "driving/Healthbar.h"
#include "driving/LevelController.h"
#include "platform/Physics.h"
#include "platform/SceneFault.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr int kHitDamage = 20;
constexpr float kStoppingDrag = 15;  // the car coasts to a halt in the end or parking trigger
}  // namespace

// The reactions of the dispatch table. Each takes the car script and the touched object.
struct TriggerRows {
  using Reaction = void (*)(CarRules& car, Object& touched);
  struct Row {
    const char* tag;  // compared exactly, letter case included
    Reaction react;
    bool removesTouched;  // after the reaction has started its sequence
  };

  template <Sequence (CarRules::*Step)()>
  static void start(CarRules& car, Object&) {
    car.run((car.*Step)());
  }
  static void damage(CarRules& car, Object&) { car.TakeDamage(kHitDamage); }
  static void fail(CarRules& car, Object&) { car.failLevel(FailReason::ForbiddenEntry); }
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
  template <int Light, Sequence (CarRules::*Prompt)()>
  static void trafficLight(CarRules& car, Object&) {
    car.game->TrafficLights[Light].show();
    car.run((car.*Prompt)());
  }
  static void clap(CarRules& car, Object&) { car.game->Clap->play(); }
  static void checkpointSteps(CarRules& car, const std::string& tag) {
    for (const CheckpointStepRow& step : kCheckpointSteps)
      if (*step.tag && tag == step.tag) car.run(car.checkpointStep(step));
  }

  // Every row is tested on every entry, in this order; a match does not end the dispatch. The
  // row with no tag stands for the checkpoint steps (CheckpointChains.h, from the lesson table),
  // tested there in their own order: a tag may start two steps ("CheckpointL8i".."CheckpointL8v"
  // do), and a step with no tag is started by none.
  static constexpr Row kRows[] = {
      {"healthdown", &damage, false},
      {"Enemy", &fail, false},
      {"CompleteL1", &reachEnd, false},
      {"ParkingCompleteL", &park, false},
      {nullptr, nullptr, false},  // the checkpoint steps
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

CarRules::~CarRules() {
  if (manager == this) manager = nullptr;  // no later scene may reach a car that is gone
}

Body& CarRules::body() const {
  if (Body* b = object().get<Body>()) return *b;
  throw SceneFault("Player1 on " + object().path() + ": the car carries no Body");
}

void CarRules::start() {
  manager = this;
  currentHealth = maxhealth;
  healthbar->setMaxHealth(maxhealth);
}

void CarRules::TakeDamage(int damage) {
  currentHealth -= damage;
  healthbar->Sethealth(currentHealth);
  // Every hit at or below zero fails the level again; nothing keeps health from going lower.
  if (currentHealth <= 0) failLevel(FailReason::HealthEmpty);
}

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
  for (const TriggerRows::Row& row : TriggerRows::kRows) {
    if (!row.tag) {
      TriggerRows::checkpointSteps(*this, tag);
      continue;
    }
    if (tag != row.tag) continue;
    row.react(*this, touched);
    if (row.removesTouched) touched.remove();
  }
}

void CarRules::onTriggerExit(Object& other) {
  if (other.tag() == "Stop") atStopSign = false;
}

}  // namespace kovel
