// The way back to the road in the real window on the real physics, through SDL events: the car
// driven some way along its route and then off the road with the keys stands there 5 s, then R,
// a click on the button or the gamepad's Y puts it back at rest on its route, a little behind
// where it left it (not at the start), facing along it, and free drive keeps its health.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "RealGame.h"
#include "driving/Autopilot.h"
#include "driving/Guidance.h"
#include "driving/RoadGuide.h"
#include "platform/Physics.h"

namespace kovel {
namespace {

const char* const kButton = "DriveCanvas/ControllerButtons/BackToRoad";

struct Way {
  const char* name;
  int level;
  double straight;  // seconds of full throttle along the road before the car is steered off it
  bool stuck;       // steered left into the central reservation and held against it, on the road
};
void PrintTo(const Way& w, std::ostream* os) { *os << w.name << ", level " << w.level; }

struct WayBack : ::testing::TestWithParam<Way> {};

TEST_P(WayBack, PutsTheCarBackOnTheRoadAtRest) {
  const Way way = GetParam();
  std::unique_ptr<test::TestPad> pad;
  if (std::string(way.name) == "pad Y") {
    pad = std::make_unique<test::TestPad>();
    if (!*pad) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
  }
  test::RealGame g;
  bool opened = g.open();
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened) << g.errorsSince(0);
  g.reopen(scenes::kGameplay, way.level);
  // A lesson's intro comes first, then START ENGINE.
  const std::string engine = g.engineButton(30, 0.1);
  ASSERT_FALSE(engine.empty()) << "no START ENGINE";
  g.click(engine);
  Object& car = g.find("PlayerCar");
  Object& button = g.find(kButton);
  const std::vector<RoadPiece> road = roadPieces(g.find("Levels/Level" + std::to_string(way.level)));
  const float health = g.find("HUD/Healthbar2").get<Image>()->fill();

  const RouteLine line(levelRoute(g.find("Levels/Level" + std::to_string(way.level))));
  ASSERT_FALSE(line.empty());
  auto flat = [](Vec3 p) { return Vec2{p.x, p.z}; };
  // Full throttle along the road, then right lock until the car has left the road, then hands
  // off; `left` is where along the route it was last on the road.
  float left = 0;
  test::RealGame::hold(SDLK_UP, true);
  for (int i = 0; i < std::lround(way.straight * 10); ++i) {
    g.run(0.1);
    left = followRoute(line, left, flat(car.position()));
  }
  if (way.stuck) {
    // Against the kerb with the power on for 7 s, then the pedal let go, as the driver reaches
    // for R: the way back is still offered.
    test::RealGame::hold(SDLK_LEFT, true);
    for (int i = 0; i < 80; ++i) {
      left = followRoute(line, left, flat(car.position()));
      g.run(0.1);
    }
    test::RealGame::hold(SDLK_UP, false);
    test::RealGame::hold(SDLK_LEFT, false);
    g.run(0.5);
    ASSERT_TRUE(onRoad(road, car.position(), 0.5f)) << "not stuck on the road, at " << car.position().x << ", "
                                                    << car.position().z;
    ASSERT_LT(glm::length(car.get<Body>()->velocity), 0.5f) << "not stuck";
    ASSERT_TRUE(button.shown()) << "not offered once the pedal is let go";
  } else {
    test::RealGame::hold(SDLK_RIGHT, true);
    for (int i = 0; i < 60 && onRoad(road, car.position(), 0.5f); ++i) {
      left = followRoute(line, left, flat(car.position()));
      g.run(0.1);
    }
    g.run(0.5);
    test::RealGame::hold(SDLK_UP, false);
    test::RealGame::hold(SDLK_RIGHT, false);
    ASSERT_FALSE(onRoad(road, car.position(), 0.5f)) << "the keys did not take the car off the road, at "
                                                      << car.position().x << ", " << car.position().z;
    g.run(4);
    ASSERT_FALSE(button.shown()) << "offered too soon";
    g.run(1.5);
    ASSERT_TRUE(button.shown()) << "not offered after 5.5 s off the road";
  }

  const std::size_t mark = g.trace.size();
  if (std::string(way.name).rfind("key R", 0) == 0) {
    g.key(SDLK_r);
  } else if (std::string(way.name) == "click") {
    g.click(kButton);
  } else {
    pad->button(SDL_CONTROLLER_BUTTON_Y, true);
    g.frames(1);
    pad->button(SDL_CONTROLLER_BUTTON_Y, false);
    g.frames(1);
  }
  EXPECT_TRUE(g.traced(mark, " press " + std::string(kButton))) << way.name;
  g.run(1);
  EXPECT_FALSE(button.shown());
  EXPECT_TRUE(onRoad(road, car.position(), 0)) << way.name;
  // On the route, in its lane, a little behind where it left it, and facing along it.
  float off = 0;
  const float at = line.project(flat(car.position()), left - 30, left + 30, off);
  EXPECT_LT(off, 0.3f) << way.name << ": not on its route";
  EXPECT_GT(left, 8) << way.name << ": the car did not get far along the road";
  EXPECT_LE(at, left) << way.name << ": put ahead of where it left the route";
  EXPECT_GT(at, left - 12) << way.name << ": put " << left - at << " m behind where it left the route, at " << at
                           << " m along";
  Vec2 dir;
  line.at(at, &dir);
  const Vec3 facing = car.rotation() * Vec3(0, 0, 1);
  EXPECT_GT(glm::dot(glm::normalize(flat(facing)), dir), 0.98f) << way.name << ": not facing along the route";
  EXPECT_LT(glm::length(car.get<Body>()->velocity), 0.2f) << way.name << ": not at rest";
  EXPECT_EQ(g.find("HUD/Healthbar2").get<Image>()->fill(), health) << way.name;
  EXPECT_EQ(g.errorsSince(0), "");
}

INSTANTIATE_TEST_SUITE_P(ByWay, WayBack,
                         ::testing::Values(Way{"key R", 0, 4, false}, Way{"click", 20, 2.5, false},
                                           Way{"pad Y", 15, 4, false}, Way{"key R stuck", 16, 3, true}),
                         [](const ::testing::TestParamInfo<Way>& i) {
                           std::string n = i.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

}  // namespace
}  // namespace kovel
