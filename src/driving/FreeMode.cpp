#include "driving/FreeMode.h"

#include "driving/FailReason.h"
#include "driving/LevelState.h"
#include "platform/Physics.h"
#include "platform/SceneFault.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr int kFreeDrive = 20;
constexpr float kHitCost = 0.5f;  // of a full image
}  // namespace

void FreeMode::onTriggerEnter(Object& other) {
  if (other.tag() != "Car" || LevelNO != kFreeDrive) return;
  helthImage->setFill(helthImage->fill() - kHitCost);  // the image keeps it within 0 to 1
  if (helthImage->fill() <= 0) run(LeveFail());
}

Sequence FreeMode::LeveFail() {
  auto* body = object().get<Body>();
  if (!body) throw SceneFault("its object has no Body to slow down");
  auto* car = object().get<CarController>();
  if (!car) throw SceneFault("its object has no CarController to take the drive from");
  body->setDrag(2);
  // The car comes to rest on its own from here: no drive input reaches it any more.
  car->fail();
  ControllerButtons->hide();
  co_await wait(3.0);
  world().setListenerVolume(0);
  sayWhyFailed(*FailPanel, FailReason::CarCrashes);
  FailPanel->show();
  world().requestAd(AdOp::Interstitial);
  world().requestAd(AdOp::ShowTopLeft);
}

}  // namespace kovel
