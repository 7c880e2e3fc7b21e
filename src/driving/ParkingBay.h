#pragma once
// A parking bay: counts the car's wheels inside its trigger volume and, once all four have
// stayed in for 2 s, starts the car's parking completion and removes itself.
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sequence.h"

namespace kovel {

class ScriptRegistry;

class ParkingBay : public Script {
 public:
  static constexpr const char* kTypeName = "detectvehicle";

  int collisionCount = 0;  // wheel colliders now inside the bay
  Ref<Object> panel;       // shown while all four wheels are in

  void onTriggerEnter(Object& other) override;
  void onTriggerExit(Object& other) override;
  // Every physics step with exactly four wheels in starts another hold; the oldest to finish
  // completes the parking and its removal of the bay ends the younger ones.
  void fixedUpdate() override;

 private:
  friend void registerDrivingExtras(ScriptRegistry& registry);
  Sequence parkings();
};

}  // namespace kovel
