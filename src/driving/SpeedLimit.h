#pragma once
// Speed limits. Each road lane of a level's road graph carries the limit of its stretch (km/h,
// the RoadLane's `limit`); a limit sign stands at the start of a lane whose limit differs from
// the road before it. Where the player's units are mph the signs show the limit in mph
// (limitInMph), and that number, in mph, is the limit in force: the player keeps to what the
// signs say.
//
// On the player's car, SpeedLimit finds the lane the car drives in, shows its limit on the HUD
// beside the speedometer, and records speeding in the car's FaultLog: more than 10 % over the
// limit for 3 s is a driving fault (`speeding`), more than 30 % over a serious one
// (`speeding-serious`), each once until the car is back within the limit.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"
#include "platform/Widgets.h"

namespace kovel {

class LevelController;
class RoadGraph;
class ScriptRegistry;
class Settings;

// The limit signed in mph for a limit of `kmh` km/h: the usual mph limit of that road (50 km/h
// is 30 mph), else the nearest 5 mph.
int limitInMph(int kmh);
// The number a sign shows for `kmh` in the player's units.
int signedLimit(int kmh, bool mph);
// The limit in force for a lane of `kmh` km/h, m/s, in the player's units.
float limitInForce(int kmh, bool mph);
// A speed within both units' limits, m/s: what traffic and the autopilot keep under.
float lowerLimit(int kmh);
// Whether the stored units are mph.
bool speedInMph(const Settings& settings);

// The road lanes of a graph with their limits, and which one a car drives in.
class SpeedZones {
 public:
  SpeedZones() = default;
  explicit SpeedZones(const RoadGraph& graph);
  bool empty() const { return segments_.empty(); }
  // The limit (km/h) of the road lane nearest `p` running the way of `heading` (unit, ground
  // plane), within a lane's reach of it; 0 where the car is in no lane (a junction, off the road).
  int limitAt(Vec2 p, Vec2 heading) const;

 private:
  struct Segment {
    Vec2 a, dir;  // start and unit direction
    float length;
    int limit;
  };
  std::vector<Segment> segments_;
};

// Speeding, frame by frame: what the speed against the limit in force makes of it.
class SpeedingWatch {
 public:
  static constexpr float kOver = 1.10f;     // over this share of the limit, for kFor, a fault
  static constexpr float kFor = 3.0f;       // s
  static constexpr float kSerious = 1.30f;  // over this share, at once, a serious fault
  enum class Verdict { None, Fault, Serious };
  // `speed` and `limit` in m/s (limit 0: none); `dt` s since the last step.
  Verdict step(float speed, float limit, float dt);

 private:
  float overFor_ = 0;
  bool faulted_ = false;  // this time over the limit has been recorded
  bool serious_ = false;
};

class SpeedLimit : public Script {
 public:
  static constexpr const char* kTypeName = "SpeedLimit";
  static constexpr float kWarnReach = 60.0f;  // m ahead at which a lower limit is announced

  Ref<LevelController> game;
  Ref<Object> Sign;   // the HUD's limit sign, shown while the car is in a lane with a limit
  Ref<Text> Number;   // its number
  Ref<Sound> Voice;   // said as the car nears a lower limit; may be left empty

  void start() override;
  void update() override;

  // The limit in force where the car is: the lane's km/h (0 for none), and in m/s as signed in
  // the player's units. Outside any lane the last lane's limit holds.
  int limitKmh() const { return limit_; }
  float limitNow() const;
  const SpeedZones& zones() const { return zones_; }

 private:
  SpeedZones zones_;
  SpeedingWatch watch_;
  int limit_ = 0;
  int shown_ = -1;  // the number on the HUD's sign, -1 before the first frame
  bool warned_ = false;
};

// On a limit sign's post: shows the picture of its limit in the player's units
// (sign_limit_50.png, or sign_limit_30mph.png for 50 km/h where the units are mph).
class LimitSign : public Script {
 public:
  static constexpr const char* kTypeName = "LimitSign";
  int kmh = 50;
  void start() override;
};

void registerSpeedLimit(ScriptRegistry& registry);

}  // namespace kovel
