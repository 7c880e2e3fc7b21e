#include "driving/detectvehicle.h"

#include "driving/Player1.h"
#include "platform/SceneFault.h"

namespace kovel {

namespace {
bool isWheel(const Object& o) { return o.tag() == "Wheel"; }
}  // namespace

void detectvehicle::onTriggerEnter(Object& other) {
  if (isWheel(other)) ++collisionCount;
}

void detectvehicle::onTriggerExit(Object& other) {
  if (!isWheel(other)) return;
  --collisionCount;
  panel->hide();
  stopAllSequences();  // every hold still waiting starts again from scratch
}

void detectvehicle::fixedUpdate() {
  if (collisionCount != 4) return;
  panel->show();
  run(parkings());
}

Sequence detectvehicle::parkings() {
  co_await wait(2.0);
  panel->hide();
  Player1* car = Player1::manager;
  if (!car) throw SceneFault("Player1.manager is empty: no car script has started in this scene");
  // The run belongs to the car, so it outlives the bay.
  car->run(car->Parkingcomplete());
  object().remove();
}

}  // namespace kovel
