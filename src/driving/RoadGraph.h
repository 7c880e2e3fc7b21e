#pragma once
// The road graph a scene's traffic drives on, as the scene generator builds it from the roads it
// lays: lanes with their direction (points in driving order), the lanes each leads on to, and
// at a lane's end what it asks of a car going on into the junction ahead (a light, a stop sign,
// a give-way, or the right of way). Lanes through a junction name it, so that cars can take
// turns there.
#include <string>
#include <vector>

#include "platform/Indicators.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"

namespace kovel {

// One lane of the graph as the scene holds it: its points are its "P0".."Pn" children.
class RoadLane : public Script {
 public:
  static constexpr const char* kTypeName = "RoadLane";
  RefList<Object> next;  // the lanes a car may go on to from this one's end
  std::string control;   // at the end: "light", "stop", "giveway", "priority", or "" (no junction)
  Ref<Object> light;     // with "light": the traffic light facing the lane (its Red, Yellow, Green)
  std::string junction;  // the junction the lane goes through, "" for a road's own lane
  int limit = 0;         // km/h the lane's speed limit, 0 for none (see SpeedLimit.h)
};

class RoadGraph {
 public:
  enum class Control { None, Priority, GiveWay, Stop, Light };
  struct Lane {
    std::string name;
    std::vector<Vec2> points;  // ground plane (x, z), in driving order
    std::vector<float> along;  // arc length at each point, metres
    std::vector<int> next;
    std::vector<int> from;  // the lanes that lead on to this one
    Control control = Control::None;
    const Object* light = nullptr;
    int junction = -1;
    int limit = 0;  // km/h, 0 for none
    // Lanes through the same junction whose paths come close to this one's; for a junction's
    // lane that joins a lane with the way (a roundabout's ring), that lane arriving there.
    std::vector<int> conflicts;

    float length() const { return along.back(); }
    // The point `s` metres along (held at the ends) and the direction there.
    Vec2 at(float s, Vec2* dir = nullptr) const;
    // Metres along to the point nearest `p`, and how far `p` is from it.
    float project(Vec2 p, float* off = nullptr) const;
    // The way the lane turns from its start to its end (more than about 35 degrees), or Off
    // for one that goes on straight: what a driver taking it signals.
    Signal turn() const;
  };
  struct Junction {
    std::string name;
    Vec2 low{1e9f}, high{-1e9f};  // the ground its lanes cover
    bool contains(Vec2 p, float margin = 0) const {
      return p.x > low.x - margin && p.x < high.x + margin && p.y > low.y - margin && p.y < high.y + margin;
    }
    Vec2 centre() const { return (low + high) * 0.5f; }
  };

  // The graph whose lanes are the children of `root` that carry a RoadLane. Lanes with fewer
  // than two points are left out.
  static RoadGraph read(const Object& root);

  std::vector<Lane> lanes;
  std::vector<Junction> junctions;
};

}  // namespace kovel
