#pragma once
// The town's traffic: cars on the player's car's physics, each driven along the road graph by the
// same controls as the autopilot. They keep their lane and about two seconds behind the car
// ahead, stop at red and at stop signs, give way where the graph says, take turns through each
// junction (entering only when no car crossing their path is in it, nor the player's car, and
// the road beyond has room), and brake for the player's car. The player's car standing still a
// while, not waiting for traffic, is an obstacle: cars pass it in the other lane when that is
// clear (round a roundabout's ring on its outside), and those further back take other ways. They pick their way at each
// junction, and are placed and taken away where the player cannot see, to keep the number the
// "Traffic" setting asks for (0 none, 1 light, 2 busy: the default).
//
// A car standing more than 30 s with no red light ahead is a jam: the trace says `jam CAR`, and
// the car is taken away as soon as the player cannot see it; where the player sees it, it backs
// off a few metres when the road behind it is clear, and tries again.
//
// They keep a little under the speed limit of the road they are on, and slow for a lower one
// ahead by where its sign stands.
//
// At a crossing for people on foot they slow to a zebra, and stop short of any crossing whose
// people are owed the way (see Crossing).
//
// A roundabout's ring has the way: a car comes onto it only when no car on the ring will reach
// the point it joins within a safe gap, and the whole way round to its exit and the road beyond
// have room; a car on the ring never waits for one coming on.
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "driving/DriveControl.h"
#include "driving/RoadGraph.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"

namespace kovel {

class CarController;
class World;

// On each traffic car: what it ran into.
class TrafficCar : public Script {
 public:
  static constexpr const char* kTypeName = "TrafficCar";
  void onCollision(Object& other) override;
  int trafficHits = 0;         // other traffic cars
  int playerHits = 0;          // the player's car
  int playerStandingHits = 0;  // the player's car while it stood still
};

class Traffic : public Script {
 public:
  static constexpr const char* kTypeName = "Traffic";
  static constexpr const char* kSettingKey = "Traffic";
  static constexpr int kCarsFor[3] = {0, 8, 20};  // by setting: none, light, busy

  Ref<Object> Graph;    // the lanes (RoadLane children)
  RefList<Object> Cars;  // the pool: hidden cars with a CarController, a Body and a TrafficCar
  Ref<Object> Player;   // the player's car

  void start() override;
  void fixedUpdate() override;

  // What the traffic has done so far, for the trace and the soak.
  struct Counts {
    int redRun = 0;       // stop lines crossed at red
    int stopRun = 0;      // stop signs passed without stopping
    int jams = 0;         // cars that stood 30 s with no red light ahead
    int unresolved = 0;   // of them, still standing there
    int trafficHits = 0;  // collisions between traffic cars (each pair once)
    int playerStandingHits = 0;
    int spawned = 0, retired = 0;
  };
  Counts counts() const;
  int driving() const;
  const RoadGraph& graph() const { return graph_; }
  // Puts pool car `car` at rest `s` metres along the first of `lanes` (names in the graph), to
  // drive them in order and then choose its way as usual. It is not taken away to keep the
  // number (a jam still is). False for an unknown lane or a car past the pool.
  bool place(std::size_t car, const std::vector<std::string>& lanes, float s);
  // Metres pool car `car` has driven.
  double metres(std::size_t car) const;
  // One trace line per car of the pool that drove: `traffic CAR METRES STOPS COLLISIONS`.
  void traceRun();

 private:
  struct Car;
  struct Plan;
  struct PlayerSeen;
  enum Lamp { Red, Yellow, Green };
  void readSetting();
  bool lit(const Object* light, Lamp lamp) const;
  bool seen(Vec2 p) const;  // whether the player may see a car at p
  bool clearAt(Vec2 p, float radius) const;
  void spawnOne();
  void putOn(Car& c, std::vector<int> route, float s);
  void retire(Car& c);
  void advance(Car& c);
  void extendRoute(Car& c);
  bool blocked(int lane) const;
  bool leadsToBlocked(int lane) const;
  void wayRound(Car& c);
  void decideJunctions(float dt);
  // The steps of deciding who goes into a junction, in order.
  PlayerSeen seePlayer() const;
  std::vector<Car*> findEntries();
  void timeGreens(float dt);
  int priority(const Car& c) const;
  bool conflicts(int lane, int other) const;
  bool wayInAllows(const Car& c);
  bool givesWay(const Car& c, const std::vector<Car*>& wanting) const;
  bool playerInTheWay(const Car& c, const PlayerSeen& p) const;
  bool mergeClear(const Car& c, int lane, int ring) const;
  bool roomBeyond(const Car& c, const Vec2* playerPos, float playerSpeed) const;
  bool headedOnto(const Car& o, int road) const;
  bool clearBehind(const Car& c) const;
  int otherLane(const Car& c, float& side) const;
  bool mayPass(Car& c, float d);
  void startPass(Car& c, int otherLane, float side);
  bool ringLane(int lane) const;
  bool ringPassClear(const Car& c, float& side) const;
  void driveCar(Car& c, float dt);
  float keepToLimits(Car& c, const Plan& plan) const;

  RoadGraph graph_;
  std::vector<std::unique_ptr<Car>> pool_;
  int wanted_ = 0;
  float settingClock_ = 0, clock_ = 0;
  float playerStill_ = 0;  // s the player's car has stood still
  bool playerBlocks_ = false;  // it stands in its lane, not waiting for traffic: cars pass it
  int blockedLane_ = -1;       // the lane it stands in then
  std::vector<int> blockedLanes_;  // that and the lanes going by it too close: cars take other ways
  std::mt19937 rng_{20};
  std::vector<int> spawnLanes_;
  Counts counts_;
  struct LightSeen {
    const Object* lamps[3] = {};    // its Red, Yellow and Green
    bool green = false;
    float since = 0;                // s since the green came on
    float greenLasts = 4;           // s the last green lasted (until one is seen, a cautious guess)
  };
  std::map<const Object*, LightSeen> lightTimes_;
  std::vector<ObjectId> crossings_;  // the level's crossings, where people may be owed the way
};

// The trace lines of every traffic in the world (the end of a run).
void traceTraffic(World& world);

class ScriptRegistry;
void registerTraffic(ScriptRegistry& r);

}  // namespace kovel
