// Round free drive's roundabout with the arrow keys, in the real window on the real physics: in
// from the crossroads, right onto the ring, round it with the island on the left past the south
// and the east, and off at the north arm. The keys are held as a person holds them to follow the
// ring's lane; the car stays on the drawn ring, clear of the island.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RealGame.h"
#include "driving/DriveControl.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "driving/Traffic.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

TEST(RoundaboutKeys, RoundTheRingAndOffAtTheNorthArmWithTheArrows) {
  test::RealGame g;
  bool opened = g.open();
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
  g.reopen(scenes::kGameplay, 20);
  g.game->world().settings().setInt(Traffic::kSettingKey, 0);  // the ring to itself
  g.game->world().loadScene(scenes::kGameplay);
  const std::string engine = g.engineButton(20);
  ASSERT_FALSE(engine.empty()) << "no START ENGINE in 20 s";
  g.key(SDLK_RETURN);
  Object& car = g.find("PlayerCar");
  car.setPosition(Vec3(20, 0.63f, -2));  // on the road in from the crossroads
  car.setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  g.frames(2);

  // The lane to follow, from the road graph the traffic drives.
  const RoadGraph& graph = g.find("Levels/Level20/TrafficDriver").get<Traffic>()->graph();
  std::vector<Vec2> path;
  for (const char* name : {"Road11E", "Ring21InE", "Ring21ToOutS", "Ring21ToInN", "Ring21ToOutN", "Ring21OutN", "Road21N"})
    for (auto& l : graph.lanes)
      if (l.name == name)
        for (float d = 0; d < l.length(); d += 1) path.push_back(l.at(d));
  ASSERT_GT(path.size(), 100u);

  const Object& island = g.find("Levels/Level20/Roads/Island");
  const Vec2 centre(island.position().x, island.position().z);
  auto* cc = car.get<CarController>();
  const Body* body = car.get<Body>();
  std::size_t along = 0;  // the path's point last passed
  float nearest = 1e9f, eastmost = -1e9f;
  bool up = false, space = false, left = false, right = false;
  auto move = [](bool& held, bool want, SDL_Keycode k) {
    if (held != want) test::RealGame::hold(k, want);
    held = want;
  };
  const std::size_t mark = g.trace.size();
  int frame = 0;
  for (; frame < 60 * 60 && car.position().z < 42; ++frame) {
    Vec2 pos(car.position().x, car.position().z);
    Vec3 f3 = car.rotation() * Vec3(0, 0, 1);
    Vec2 fwd = glm::normalize(Vec2(f3.x, f3.z));
    float speed = glm::dot(Vec2(body->velocity.x, body->velocity.z), fwd);
    // Aim at the lane's middle 6 m ahead, as a driver looks down the lane.
    while (along + 1 < path.size() && (glm::length(path[along] - pos) < 6 || glm::dot(path[along] - pos, fwd) < 0))
      ++along;
    float steer = drive::steerTowards(pos, fwd, path[along], cc->maxSteerDegrees);
    move(right, steer > 0.15f, SDLK_RIGHT);
    move(left, steer < -0.15f, SDLK_LEFT);
    move(up, speed < 4.5f, SDLK_UP);
    move(space, speed > 6.5f, SDLK_SPACE);
    g.frames(1);
    nearest = std::min(nearest, glm::length(pos - centre));
    eastmost = std::max(eastmost, pos.x);
  }
  for (SDL_Keycode k : {SDLK_UP, SDLK_SPACE, SDLK_LEFT, SDLK_RIGHT}) test::RealGame::hold(k, false);
  g.frames(1);
  EXPECT_GT(car.position().z, 42) << "not off at the north arm in 60 s: at (" << car.position().x << ", "
                                  << car.position().z << ")";
  EXPECT_GT(eastmost, centre.x + 9) << "it went round past the east side";
  EXPECT_GT(nearest, 7 + 1.2f) << "the car came onto the island";
  EXPECT_NEAR(car.position().x, 68, 1.5f) << "off the ring in the lane of the north arm";
  EXPECT_FALSE(g.traced(mark, " error "));
}

}  // namespace
}  // namespace kovel
