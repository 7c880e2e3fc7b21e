// The way back to the road in the real window on the real physics, through SDL events: the car
// driven off the road with the keys stands there 5 s, then R, a click on the button or the
// gamepad's Y puts it back on the road at rest, and free drive keeps its health.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "RealGame.h"
#include "driving/Guidance.h"
#include "driving/RoadGuide.h"
#include "platform/Physics.h"

namespace kovel {
namespace {

const char* const kButton = "DriveCanvas/ControllerButtons/BackToRoad";

struct Way {
  const char* name;
  int level;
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
  g.run(1);
  g.click("Panels/EngineLayer/EngineButton");
  Object& car = g.find("PlayerCar");
  Object& button = g.find(kButton);
  const std::vector<RoadPiece> road = roadPieces(g.find("Levels/Level" + std::to_string(way.level)));
  const float health = g.find("HUD/Healthbar2").get<Image>()->fill();

  // Full throttle and right lock until the car has left the road, then hands off.
  test::RealGame::hold(SDLK_UP, true);
  test::RealGame::hold(SDLK_RIGHT, true);
  for (int i = 0; i < 60 && onRoad(road, car.position(), 0.5f); ++i) g.run(0.1);
  g.run(0.5);
  test::RealGame::hold(SDLK_UP, false);
  test::RealGame::hold(SDLK_RIGHT, false);
  ASSERT_FALSE(onRoad(road, car.position(), 0.5f)) << "the keys did not take the car off the road";
  g.run(4);
  ASSERT_FALSE(button.shown()) << "offered too soon";
  g.run(1.5);
  ASSERT_TRUE(button.shown()) << "not offered after 5.5 s off the road";

  const std::size_t mark = g.trace.size();
  if (std::string(way.name) == "key R") {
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
  Object* back = car.get<RoadGuide>()->passed() > 0 ? nullptr : &g.find("Spawns/Start" + std::to_string(way.level));
  g.run(1);
  EXPECT_FALSE(button.shown());
  EXPECT_TRUE(onRoad(road, car.position(), 0)) << way.name;
  if (back) {
    Vec3 gap = car.position() - back->position();
    EXPECT_LT(std::hypot(gap.x, gap.z), 0.3f) << way.name << ": not at the start";
  }
  EXPECT_LT(glm::length(car.get<Body>()->velocity), 0.2f) << way.name << ": not at rest";
  EXPECT_EQ(g.find("HUD/Healthbar2").get<Image>()->fill(), health) << way.name;
  EXPECT_EQ(g.errorsSince(0), "");
}

INSTANTIATE_TEST_SUITE_P(ByWay, WayBack,
                         ::testing::Values(Way{"key R", 10}, Way{"click", 20}, Way{"pad Y", 15}),
                         [](const ::testing::TestParamInfo<Way>& i) {
                           std::string n = i.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

}  // namespace
}  // namespace kovel
