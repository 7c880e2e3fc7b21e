// The car's start-up, damage, collision rule and trigger dispatch table.
#include "driving/Player1.h"

#include <string>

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

  // Every row is tested on every entry, in this order; a match does not end the dispatch.
  // The five tags "CheckpointL8i".."CheckpointL8v" match two rows each. The level-10 chain's
  // tags have a lower-case "l", its steps an upper-case one; the second L8 rows the reverse.
  static constexpr Row kRows[] = {
      {"healthdown", &damage, false},
      {"Enemy", &fail, false},
      {"CompleteL1", &reachEnd, false},
      {"ParkingCompleteL", &park, false},
      {"CheckpointL5i", &start<&Player1::checkpointL5i>, false},
      {"CheckpointL5ii", &start<&Player1::checkpointL5ii>, false},
      {"CheckpointL5iii", &start<&Player1::checkpointL5iii>, false},
      {"CheckpointL5iv", &start<&Player1::checkpointL5iv>, false},
      {"CheckpointL5v", &start<&Player1::checkpointL5v>, false},
      {"CheckpointL5vi", &start<&Player1::checkpointL5vi>, false},
      {"CheckpointL6i", &start<&Player1::checkpointL6i>, false},
      {"CheckpointL6ii", &start<&Player1::checkpointL6ii>, false},
      {"CheckpointL6iii", &start<&Player1::checkpointL6iii>, false},
      {"CheckpointL6iv", &start<&Player1::checkpointL6iv>, false},
      {"CheckpointL6v", &start<&Player1::checkpointL6v>, false},
      {"CheckpointL6vi", &start<&Player1::checkpointL6vi>, false},
      {"CheckpointL7i", &start<&Player1::checkpointL7i>, false},
      {"CheckpointL7ii", &start<&Player1::checkpointL7ii>, false},
      {"CheckpointL7iii", &start<&Player1::checkpointL7iii>, false},
      {"CheckpointL7iv", &start<&Player1::checkpointL7iv>, false},
      {"CheckpointL7v", &start<&Player1::checkpointL7v>, false},
      {"CheckpointL7vi", &start<&Player1::checkpointL7vi>, false},
      {"CheckpointL7vii", &start<&Player1::checkpointL7vii>, false},
      {"CheckpointL7viii", &start<&Player1::checkpointL7viii>, false},
      {"CheckpointL8i", &start<&Player1::checkpointL8i>, false},
      {"CheckpointL8ii", &start<&Player1::checkpointL8ii>, false},
      {"CheckpointL8iii", &start<&Player1::checkpointL8iii>, false},
      {"CheckpointL8iv", &start<&Player1::checkpointL8iv>, false},
      {"CheckpointL8v", &start<&Player1::checkpointL8v>, false},
      {"CheckpointL8vi", &start<&Player1::checkpointL8vi>, false},
      {"CheckpointL8i", &start<&Player1::checkpointl8i>, false},
      {"CheckpointL8ii", &start<&Player1::checkpointl8ii>, false},
      {"CheckpointL8iii", &start<&Player1::checkpointl8iii>, false},
      {"CheckpointL8iv", &start<&Player1::checkpointl8iv>, false},
      {"CheckpointL8v", &start<&Player1::checkpointl8v>, false},
      {"Checkpointl101", &start<&Player1::checkpointL101>, false},
      {"Checkpointl102", &start<&Player1::checkpointL102>, false},
      {"Checkpointl103", &start<&Player1::checkpointL103>, false},
      {"Checkpointl104", &start<&Player1::checkpointL104>, false},
      {"Checkpointl105", &start<&Player1::checkpointL105>, false},
      {"Checkpointl106", &start<&Player1::checkpointL106>, false},
      {"Checkpointl107", &start<&Player1::checkpointL107>, false},
      {"Checkpointl108", &start<&Player1::checkpointL108>, false},
      {"Checkpointl109", &start<&Player1::checkpointL109>, false},
      {"Checkpointl1010", &start<&Player1::checkpointL1010>, false},
      {"Checkpointl1011", &start<&Player1::checkpointL1011>, false},
      {"Checkpointl1012", &start<&Player1::checkpointL1012>, false},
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
    if (tag != row.tag) continue;
    row.react(*this, touched);
    if (row.removesTouched) touched.remove();
  }
}

void Player1::onTriggerExit(Object& other) {
  if (other.tag() == "Stop") Bool1 = false;
}

}  // namespace kovel
