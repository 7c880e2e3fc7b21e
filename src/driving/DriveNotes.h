#pragma once
// What the driver hears and reads of a mishap as it happens. HitSound, on the player's car:
// a short knock each time the car, while it is driven, comes into contact with anything but the
// ground (a house, a wall, a cone, another car) or enters a hazard. IndicatorTick: the
// indicators' tick. FaultNote: the newest fault
// of the fault log on a small line of the HUD, in the words the driving report will use, for a
// few seconds.
#include <cstddef>

#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sequence.h"
#include "platform/Sound.h"
#include "platform/Time.h"
#include "platform/Widgets.h"

namespace kovel {

class FaultLog;

class HitSound : public Script {
 public:
  static constexpr const char* kTypeName = "HitSound";

  Ref<Sound> hit;
  // Contacts closer together than this (game seconds) make one knock: a pile-up is one hit.
  float gap = 0.25f;

  void fixedUpdate() override;
  void onTriggerEnter(Object& other) override;
  void onCollision(Object& other) override;

 private:
  void knock();
  bool drivenThisStep_ = false;  // a contact that ends the drive still sounds
  Ticks last_ = -1;
};

// The indicators' relay, on a car: a tick each time their lamps come on or go out.
class IndicatorTick : public Script {
 public:
  static constexpr const char* kTypeName = "IndicatorTick";

  Ref<Sound> tick;

  void update() override;

 private:
  int phase_ = -1;  // the lamps' phase last heard
};

class FaultNote : public Script {
 public:
  static constexpr const char* kTypeName = "FaultNote";

  Ref<FaultLog> log;
  Ref<Object> line;  // the note's bar, shown while the words stand
  Ref<Text> text;
  float seconds = 3.0f;  // game time a note stands; a later fault takes the line over

  void update() override;

 private:
  Sequence Show(std::size_t fault);
  std::size_t seen_ = 0;  // faults of the log already noted
};

}  // namespace kovel
