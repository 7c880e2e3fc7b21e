// The car's start-up, damage, collision rule and trigger dispatch table.
#include "driving/Player1.h"

#include <string>

#include "driving/CheckpointChains.h"
#include "driving/Healthbar.h"
#include "driving/gameplay1.h"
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
  using Reaction = void (*)(Player1& car, Object& touched);
  struct Row {
    const char* tag;  // compared exactly, letter case included
    Reaction react;
    bool removesTouched;  // after the reaction has started its sequence
  };

  template <Sequence (Player1::*Step)()>
  static void start(Player1& car, Object&) {
    car.run((car.*Step)());
  }
  static void damage(Player1& car, Object&) { car.TakeDamage(kHitDamage); }
  static void fail(Player1& car, Object&) { car.failLevel(FailReason::ForbiddenEntry); }
  static void reachEnd(Player1& car, Object&) {
    car.body().setDrag(kStoppingDrag);
    car.run(car.completeL1());
  }
  static void park(Player1& car, Object&) {
    car.body().setDrag(kStoppingDrag);
    car.run(car.Parkingcomplete());
  }
  static void stopSign(Player1& car, Object& touched) { car.stopSignEntered(touched); }
  static void healthBox(Player1& car, Object&) { car.healthBoxEntered(); }
  template <int Light, Sequence (Player1::*Prompt)()>
  static void trafficLight(Player1& car, Object&) {
    car.game->TrafficLights[Light].show();
    car.run((car.*Prompt)());
  }
  static void clap(Player1& car, Object&) { car.game->Clap->play(); }
  static void checkpointSteps(Player1& car, const std::string& tag) {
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
      {"TLight1", &trafficLight<0, &Player1::Trafic1L3>, false},
      {"TLight2", &trafficLight<1, &Player1::Trafic2L3>, false},
      {"TLight3", &trafficLight<2, &Player1::Trafic3L3>, false},
      {"TLight4", &trafficLight<3, &Player1::Trafic1L10>, false},
      {"TLight5", &trafficLight<4, &Player1::Trafic2L10>, false},
      {"Yieldpng", &start<&Player1::YeieldSign>, true},
      {"DontEnter", &start<&Player1::Dontenter>, true},
      {"HitPng", &start<&Player1::Hitpng>, true},
      {"RedHitPng", &start<&Player1::RedHitpng>, true},
      {"roadbndsignL", &start<&Player1::RoadBendSignL>, true},
      {"roadbndsignR", &start<&Player1::RoadBendSignR>, true},
      {"nouturn", &start<&Player1::NOuTurnSign>, true},
      {"Noright", &start<&Player1::NoRight>, true},
      {"Noleft", &start<&Player1::NoLeft>, true},
      {"RoundChowk", &start<&Player1::roundchowk>, true},
      {"Clap", &clap, true},
      {"HitRed", &start<&Player1::hitred>, true},
  };
};

Player1::~Player1() {
  if (manager == this) manager = nullptr;  // no later scene may reach a car that is gone
}

Body& Player1::body() const {
  if (Body* b = object().get<Body>()) return *b;
  throw SceneFault("Player1 on " + object().path() + ": the car carries no Body");
}

void Player1::start() {
  manager = this;
  currentHealth = maxhealth;
  healthbar->setMaxHealth(maxhealth);
}

void Player1::TakeDamage(int damage) {
  currentHealth -= damage;
  healthbar->Sethealth(currentHealth);
  // Every hit at or below zero fails the level again; nothing keeps health from going lower.
  if (currentHealth <= 0) failLevel(FailReason::HealthEmpty);
}

void Player1::failLevel(FailReason why) {
  if (why == FailReason::HealthEmpty) world().debug("gamefail");
  if (game->failedBecause == FailReason::Unsaid) game->failedBecause = why;  // the first says why
  run(game->levelFailed());
}

void Player1::onCollision(Object& other) {
  const std::string& tag = other.tag();
  if (tag == "healthdown") {
    TakeDamage(kHitDamage);
    world().vibrate();
  }
  if (tag == "Enemy") failLevel(FailReason::OncomingCar);
}

void Player1::onTriggerEnter(Object& touched) {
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

void Player1::onTriggerExit(Object& other) {
  if (other.tag() == "Stop") Bool1 = false;
}

}  // namespace kovel
