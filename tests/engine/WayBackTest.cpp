// The way back to the road in the real window on the real physics, through SDL events: the car
// driven some way along its route and then off the road with the keys (slowed to walking pace,
// where they turn the wheel fully) stands there 5 s, then R,
// a click on the button or the gamepad's Y puts it back at rest on its route, a little behind
// where it left it (not at the start), facing along it, and free drive keeps its health.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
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
  // The keys as a person holds them, each pressed and let go as the car asks.
  std::map<SDL_Keycode, bool> held;
  auto press = [&](SDL_Keycode k, bool down) {
    if (held[k] != down) test::RealGame::hold(k, down);
    held[k] = down;
  };
  float left = 0;  // m along the route where the car was last on the road
  auto speed = [&] { return glm::length(car.get<Body>()->velocity); };
  auto step = [&] {
    if (onRoad(road, car.position(), 0.5f)) left = followRoute(line, left, flat(car.position()));
    g.run(0.1);
  };
  // Full throttle along the road, then off it with the keys; `left` is where along the route
  // it was last on the road. At speed the keys turn the wheel only as far as a gentle bend, so
  // the driver keeps the car to walking pace, where the wheel turns fully.
  press(SDLK_UP, true);
  for (int i = 0; i < std::lround(way.straight * 10); ++i) step();
  auto walkingPace = [&] {
    press(SDLK_UP, speed() < 3);
    press(SDLK_SPACE, speed() > 5);
  };
  if (way.stuck) {
    // Left into the central reservation and against it with the power on until the way back
    // is offered, then the pedal let go, as the driver reaches for R: it is still offered.
    press(SDLK_LEFT, true);
    for (int i = 0; i < 300 && !button.shown(); ++i) {
      walkingPace();  // and, stopped by the kerb, the power kept on
      step();
    }
    press(SDLK_UP, false);
    press(SDLK_SPACE, false);
    press(SDLK_LEFT, false);
    g.run(0.5);
    ASSERT_TRUE(onRoad(road, car.position(), 0.5f)) << "not stuck on the road, at " << car.position().x << ", "
                                                    << car.position().z;
    ASSERT_LT(speed(), 0.5f) << "not stuck";
    ASSERT_TRUE(button.shown()) << "not offered once the pedal is let go";
  } else {
    // Right lock until the car has left the road, then the wheel let go and the car braked to
    // a stop off the road.
    press(SDLK_RIGHT, true);
    for (int i = 0; i < 300 && onRoad(road, car.position(), 0.5f); ++i) {
      walkingPace();
      step();
    }
    press(SDLK_UP, false);
    press(SDLK_RIGHT, false);
    press(SDLK_SPACE, true);
    double offFor = 0;  // s off the road so far
    for (int i = 0; i < 30 && speed() > 0.1f; ++i, offFor += 0.1) g.run(0.1);
    press(SDLK_SPACE, false);
    ASSERT_FALSE(onRoad(road, car.position(), 0.5f)) << "the keys did not take the car off the road, at "
                                                      << car.position().x << ", " << car.position().z;
    ASSERT_LT(offFor, 3.5) << "not at rest off the road";
    g.run(4 - offFor);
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
