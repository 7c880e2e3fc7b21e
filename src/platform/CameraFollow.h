#pragma once
// The driving camera and the animators: objects with a CarCamera follow their car from behind and
// above, smoothly; objects with an Animator ease towards the motion of the parameter that holds.
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace kovel {

class World;
class CarCamera;

struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
};

// The rotation that makes an object's +Z look along `direction` with +Y up.
Quat lookRotation(Vec3 direction);

// What lies between the car and its camera: the fraction of the way from `from` to `to` that a
// sphere of `radius` (m) moves before it meets a solid, 1 when the way is clear.
using ClearWay = std::function<float(Vec3 from, Vec3 to, float radius)>;

// One step of the follow: the camera eases towards the point `distance` behind and `height`
// above the car (behind along the car's heading on the ground), at `smoothing` per second, and
// looks at the car. A camera far from that point (a new scene) jumps there. Where `clearWay`
// finds a wall or a house between the car and the camera, the camera stands in front of it at
// once, and eases back out once the way is clear.
Pose followStep(const Pose& camera, Vec3 carPosition, Quat carRotation, const CarCamera& params, float dt,
                const ClearWay& clearWay = {});

// A tree's crown, as a cone standing on its widest ring: it has no collider (only the trunk
// has), yet a camera inside it sees nothing but leaves.
struct Crown {
  Vec3 base{0.0f};  // the centre of its widest ring
  float radius = 0;
  float top = 0;    // height of its tip
};
// The crown of a tree shape of `size` standing at `position`, as the tree is drawn.
Crown treeCrown(Vec3 position, Vec3 size);
// The fraction of the way from `from` to `to` that stays `gap` (m) clear of every crown, 1 when
// the way is clear.
float clearOfCrowns(const std::vector<Crown>& crowns, Vec3 from, Vec3 to, float gap);

// Moves every shown car camera; `dt` is the frame's game time. The cameras keep out of the
// shown trees' crowns as they keep out of walls.
void followCars(World& world, float dt, const ClearWay& clearWay = {});

// Eases every shown animated object; `dt` is the frame's game time.
void easeAnimators(World& world, float dt);

// Both, as the session's frame runs them (the cameras first), in one walk of the shown objects.
void moveCamerasAndAnimators(World& world, float dt, const ClearWay& clearWay = {});

}  // namespace kovel
