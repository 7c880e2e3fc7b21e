#pragma once
// Guidance on the player's car: the speed readout, the radar dot of the next target along the
// level's route, and the way back to the road. The way back is offered (its button shown) once the
// car has been off every road piece of its level, or stuck, for five seconds; it puts the car at
// rest at the last target passed, or at the level's start, facing along the road. It takes no
// health and changes none of the level's state.
//
// Stored setting "SpeedUnits" (int): 1 shows the speed in mph; 0 or absent, in km/h.
#include <string>
#include <vector>

#include "driving/Guidance.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class gameplay1;

class Settings;

// The speedometer's words for a speed: the number, and the stored unit in the player's language.
std::string speedometerText(const Settings& settings, float metresPerSecond);

// On the speedometer's readout: at rest, in the stored units, from the scene's first frame (the
// intro's included). The car's guidance writes it from when the car is shown.
class SpeedReadout : public Script {
 public:
  static constexpr const char* kTypeName = "SpeedReadout";
  void start() override;
};

// A level's drivable surface: its road tiles, and the asphalt squares, discs and bays.
std::vector<RoadPiece> roadPieces(Object& level);

class RoadGuide : public Script {
 public:
  static constexpr const char* kTypeName = "RoadGuide";

  Ref<gameplay1> game;
  // Index = LevelNO: an object whose children are the level's targets in driving order (its
  // checkpoints, then its finish or bay, named "End"), each placed and turned as the way back
  // leaves the car. The way back never goes to the end: a car put there would finish.
  RefList<Object> Routes;
  Ref<Text> Speedometer;
  Ref<Object> Radar;        // shown while the car is and the level has a target left
  Ref<Image> RadarTarget;   // moved about the radar's centre
  float radarPixelsPerMetre = 1;
  Ref<Object> BackToRoad;   // the button, shown while the way back is offered

  void start() override;
  void update() override;

  // The button's operation: the car back on the road.
  void backToRoad();

  // The target guidance points to: the first one not yet passed, or none.
  Object* nextTarget() const;
  // How many of the level's targets the car has passed.
  std::size_t passed() const { return passed_; }

 private:
  std::vector<Vec3> targetPositions() const;
  Object* route() const;
  void showSpeed();
  void placeRadarDot();
  void watchTheRoad();

  std::vector<RoadPiece> roads_;
  std::size_t passed_ = 0;
  WayBackWatch watch_{5.0f};
};

}  // namespace kovel
