// The game loop as a whole: the car on the test track answers the driver's input and the camera
// follows it; Escape reaches the back button; errors stay on screen instead of ending the game.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/BulletPhysics.h"
#include "engine/GameLog.h"

namespace kovel {
namespace {

int gPauses = 0;
class Pauser : public Script {
 public:
  static constexpr const char* kTypeName = "Pauser";
  void pause() { ++gPauses; }
};

std::unique_ptr<Game> openTrack(std::string& error) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  GameSetup s;
  s.options.scenesDir = std::string(KOVEL_ASSETS_DIR) + "/scenes";
  s.options.assetsDir = KOVEL_ASSETS_DIR;
  s.options.firstScene = "test-track";
  s.options.settingsPath = ":memory:";
  s.options.width = 320;
  s.options.height = 180;
  s.sound = false;
  s.echoLog = false;
  return Game::create(s, error);
}

TEST(GameLoop, TheCarDrivesOffAndTheCameraFollows) {
  std::string error;
  auto game = openTrack(error);
  if (!game) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver: " << error;
  ASSERT_TRUE(game->openFirstScene());
  Object* car = game->world().find("Car");
  Object* cam = game->world().find("DriveCam");
  ASSERT_TRUE(car && cam);
  Vec3 start = car->position();
  Vec3 forward = car->rotation() * Vec3(0, 0, 1);
  DriveInput full;
  full.throttle = 1;
  game->setScriptedDrive(full);
  for (int i = 0; i < 180; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
  float moved = glm::dot(car->position() - start, forward);
  EXPECT_GT(moved, 5) << "full throttle for 3 s";
  EXPECT_LT(moved, 70);
  EXPECT_GT(game->physicsSteps(), 170);
  // The camera sits behind the car, looking at it.
  Vec3 toCar = car->position() - cam->position();
  EXPECT_GT(glm::dot(toCar, forward), 2);
  EXPECT_GT(glm::dot(glm::normalize(toCar), cam->rotation() * Vec3(0, 0, 1)), 0.9f);
  DriveInput stop;
  stop.brake = 1;
  game->setScriptedDrive(stop);
  for (int i = 0; i < 240; ++i) game->frame(1.0 / 60);
  EXPECT_LT(std::abs(game->physics().carState().speed), 0.5f) << "braking stops it";
}

TEST(GameLoop, EscapePressesTheBackButton) {
  gPauses = 0;
  ScriptRegistry reg;
  reg.add<Pauser>("Pauser").op("pause", &Pauser::pause);
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, R"({"objects":[{"name":"L","scripts":[{"type":"Pauser"}]},
    {"name":"Ui","canvas":{},"children":[{"name":"Pause","button":{"cancel":true,"onPress":{"target":"L","call":"Pauser.pause"}}}]}]})");
  f.frames(1);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  f.frames(1);
  EXPECT_EQ(gPauses, 1);
  f.game->world().find("Ui/Pause")->hide();
  f.frames(1);
  SDL_PushEvent(&e);
  f.frames(1);
  EXPECT_EQ(gPauses, 1) << "a hidden button is not pressed";
}

TEST(GameLoop, SceneErrorsAreShownAndTheGameGoesOn) {
  ScriptRegistry reg;
  test::GameFixture f(reg);
  KOVEL_OPEN_OR_SKIP(f, R"({"objects":[]})");
  f.game->world().loadScene("no-such-scene");
  f.capture();
  EXPECT_NE(f.game->log().recentError(5).find("no-such-scene"), std::string::npos);
  // The error strip is drawn: a dark red band near the top.
  bool red = false;
  for (int y = 0; y < 180 && !red; ++y) {
    auto p = f.pixel(160, y);
    red = p.r > 110 && p.g < 50 && p.b < 50;
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(f.game->frame(1.0 / 60)) << "the game goes on";
  // A first scene that cannot be opened leaves the window up with the error in it.
  test::GameFixture g(reg);
  EXPECT_FALSE(g.open("{ not json"));
  ASSERT_TRUE(g.game);
  EXPECT_TRUE(g.game->frame(1.0 / 60));
}

}  // namespace
}  // namespace kovel
