#pragma once
// Guidance on the player's car: the speed readout, the radar dot of the next target along the
// level's route, and the way back to the road. The way back is offered (its button shown) once the
// car has been off every road piece of its level, or stuck, for five seconds; it puts the car at
// rest on the level's route (the middle of its lane) a little behind where it left the route,
// facing along it. It takes no health and changes none of the level's state: the targets passed
// stay passed.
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

class LevelController;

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

  Ref<LevelController> game;
  // Index = LevelNO: an object whose children are the level's targets in driving order (its
  // checkpoints, then its finish or bay, named "End"). A level with no route of its own puts
  // the car back at the last of them passed, placed and turned as they are, or at the start;
  // never at the end: a car put there would finish.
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
  // Metres along the level's route where the car last was on it.
  float alongRoute() const { return along_; }
  // The level's route, empty where it has none.
  const RouteLine& routeLine() const { return line_; }
  // Where the way back would put the car now: its place, heading (radians about the up axis)
  // and metres along the route; false where the level has no route.
  bool placeOnRoute(Vec3& position, float& yaw, float& along) const;

 private:
  std::vector<Vec3> targetPositions() const;
  Object* route() const;
  void showSpeed();
  void placeRadarDot();
  void watchTheRoad();

  std::vector<RoadPiece> roads_;
  std::size_t passed_ = 0;
  RouteLine line_;
  float along_ = 0;
  Vec2 lastOnRoad_{0};  // where the car last stood on the road
  WayBackWatch watch_{5.0f};
};

}  // namespace kovel
