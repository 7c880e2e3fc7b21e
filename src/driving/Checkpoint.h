#pragma once
// Checkpoint markers with a script of their own, apart from the car's checkpoint chains.
// When the car's body ("Player") passes, each plays its sound and switches its own box volume
// off, so it fires once: Checkpoint then hides itself, SwappingCheckpoint swaps its first child for
// its second and stays shown.
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"

namespace kovel {

class Checkpoint : public Script {
 public:
  static constexpr const char* kTypeName = "Checkpoint";

  RefList<Object> checkpoints;  // wired in the scene, not read
  Ref<Sound> CheckPointsnd;

  void onTriggerEnter(Object& other) override;
};

class SwappingCheckpoint : public Script {
 public:
  static constexpr const char* kTypeName = "Checkpoint1";

  RefList<Object> checkpoints;  // wired in the scene, not read
  Ref<Sound> CheckPointsnd;

  void onTriggerEnter(Object& other) override;
};

}  // namespace kovel
