#pragma once
// The autopilot's parking manoeuvres: reversing into a bay beside the road, and parallel parking
// into a space at the kerb. Each space of the level (a Manoeuvre script) is planned once from
// where it lies beside the route: the point of the lane to stop at, the way back into the space
// (arcs a little wider than the car's lock, for its rear axle, which moves along the car's
// heading), and the way out again to the lane. The driver comes along the route, stops at that
// point, reverses along the way in by pursuit of a point behind it, stands until the space has
// seen it parked, and drives out along the way out, then hands the car back to the route. The
// side the space lies on is read from where it is, so the mirrored level is driven the same way.
#include <optional>
#include <vector>

#include "driving/DriveControl.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace kovel {

class World;

class ManoeuvrePlanner {
 public:
  // Plans every space under `level` against the route (points on the ground, and the metres
  // along it at each).
  void plan(Object& level, const std::vector<Vec2>& route, const std::vector<float>& along);
  // The metres along the route at which the car is to stop for the next manoeuvre, if it is
  // still to come and the car at `s` is not yet past it.
  std::optional<float> stopAt(float s) const;
  // Drives the car while a manoeuvre is under way: true while it has the car (the controls
  // written), false when the route's driving has it. `s` is where along the route the car is.
  bool drive(World& world, Vec2 pos, Vec2 forward, float speed, float s, float maxSteerDegrees, float dt,
             DriverControls& out);
  // True once, in the frame after a manoeuvre has given the car back to the route.
  bool handedBack();
  bool active() const { return phase_ != Phase::Approach; }

 private:
  enum class Phase { Approach, In, Settle, Out };
  struct Path {
    std::vector<Vec2> points;
    std::vector<float> along;
    float length() const { return along.empty() ? 0.0f : along.back(); }
    Vec2 at(float s) const;
    // Metres along of the point nearest p, searched from `from` on.
    float project(Vec2 p, float from) const;
    void add(Vec2 p);
  };
  struct Plan {
    ObjectId space = 0;
    float startAt = 0;  // metres along the route where the car stops to begin
    Path in, out;       // for the rear axle
    float inEnd = 0;    // metres along `in` where the car stops: the space's end
    bool last = false;
  };
  // Along `path` by pursuit, forwards or in reverse, at up to `cruise` m/s, slowing to stop
  // `stopAt` metres along it.
  void follow(const Path& path, float stopAt, bool reverse, float cruise, Vec2 pos, Vec2 forward, float speed,
              float maxSteerDegrees, DriverControls& out);
  void enter(Phase p);

  std::vector<Plan> plans_;
  std::size_t next_ = 0;
  Phase phase_ = Phase::Approach;
  float phaseFor_ = 0;   // s in this phase
  float progress_ = 0;   // metres along the present path
  bool handedBack_ = false;
};

}  // namespace kovel
