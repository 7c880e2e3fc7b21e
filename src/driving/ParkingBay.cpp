#include "driving/ParkingBay.h"

#include "driving/CarRules.h"
#include "platform/SceneFault.h"

namespace kovel {

namespace {
bool isWheel(const Object& o) { return o.tag() == "Wheel"; }
}  // namespace

void ParkingBay::onTriggerEnter(Object& other) {
  if (isWheel(other)) ++collisionCount;
}

void ParkingBay::onTriggerExit(Object& other) {
  if (!isWheel(other)) return;
  --collisionCount;
  panel->hide();
  stopAllSequences();  // every hold still waiting starts again from scratch
}

void ParkingBay::fixedUpdate() {
  if (collisionCount != 4) return;
  panel->show();
  run(parkings());
}

Sequence ParkingBay::parkings() {
  co_await wait(2.0);
  panel->hide();
  CarRules* car = CarRules::manager;
  if (!car) throw SceneFault("Player1.manager is empty: no car script has started in this scene");
  // The run belongs to the car, so it outlives the bay.
  car->run(car->Parkingcomplete());
  object().remove();
}

}  // namespace kovel
