// The parking lesson's faults, made by a player with the keys in the real window on the real
// physics (SDL events only): nosing into a parked car (serious), driving up onto the kerb beside
// the space, stopping part-way into the bay, and going forwards and back near it more often than
// a careful driver needs. Each comes up on the HUD's note in the driving report's words, on
// both sides of the road. The keys are worked as a person does: the arrows towards a point,
// Up (or Down, once stopped, to reverse) to a walking pace, Space to stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "RealGame.h"
#include "driving/FaultLog.h"
#include "driving/FaultRules.h"
#include "driving/LevelState.h"
#include "driving/Report.h"
#include "engine/BulletPhysics.h"
#include "platform/Language.h"
#include "platform/RoadSide.h"
#include "platform/Physics.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

// One stretch of a player's driving: to a point of the level (as it is built for the right; x
// is mirrored on the left), forwards or in reverse, at up to `speed` m/s. It ends at the point
// (the car stopped there), or, with `untilFault`, once the fault of the case is recorded; `stand`
// seconds with the brake held follow.
struct Leg {
  float x, z;
  bool reverse = false;
  float speed = 2.0f;
  bool untilFault = false;
  float stand = 0;
};

struct Case {
  const char* name;
  const char* kind;    // the fault it makes
  const char* starts;  // the English sentence's first words
  std::vector<Leg> legs;
};

const Case kCases[] = {
    // Straight at the car parked two bays past the marked one.
    {"TouchTheParkedCar", "park-car", "Touched a parked car at ",
     {{2, 40, false, 4}, {8.5f, 56, false, 2.5f, true}}},
    // Past the parked car at the kerb, then over the kerb onto the pavement behind it.
    {"MountTheKerb", "kerb", "Drove onto the kerb at ", {{2, 100, false, 5}, {7.8f, 120, false, 2.5f, true}}},
    // Forwards into the bay, half in, and left standing there.
    {"StopHalfInTheBay", "park-outside", "Stopped with ", {{2, 40, false, 4}, {6.6f, 50, false, 1.5f, false, 4}}},
    // Forwards and back beside the bay: the third correction is one too many.
    {"TooManyCorrections", "park-moves", "Needed 3 corrections",
     {{2, 42, false, 3}, {2, 49, false, 1.5f}, {2, 46, true, 1.2f}, {2, 49, false, 1.2f}, {2, 46, true, 1.2f},
      {2, 49, false, 1.2f, true}}},
};

struct Keys {
  bool up = false, down = false, left = false, right = false, space = false;
  void set(bool& held, bool want, SDL_Keycode k) {
    if (held != want) test::RealGame::hold(k, want);
    held = want;
  }
  void apply(const Keys& want) {
    set(up, want.up, SDLK_UP);
    set(down, want.down, SDLK_DOWN);
    set(left, want.left, SDLK_LEFT);
    set(right, want.right, SDLK_RIGHT);
    set(space, want.space, SDLK_SPACE);
  }
};

// The lesson opened in the real window as a new player finds it, on either side of the road, and
// driven leg by leg with the keys.
struct KeyedLesson {
  test::RealGame g;
  Object* car = nullptr;
  bool onTheLeft = false;
  Keys held;
  int frame = 0;

  // False with the test skipped or failed.
  bool open(bool left) {
    onTheLeft = left;
    bool opened = g.open(640, 360);
    if (!g.game) return false;
    EXPECT_TRUE(opened) << g.errorsSince(0);
    if (!opened) return false;
    g.reopen(scenes::kParking, kParkingLevel);
    if (onTheLeft) {
      // The side chosen as the settings choose it, then the lesson opened again, built mirrored.
      setDrivesOnLeft(g.game->world().settings(), true);
      g.game->world().loadScene(scenes::kParking);
      g.frames(2);
    }
    const std::string engine = g.engineButton(30);
    EXPECT_FALSE(engine.empty()) << "no START ENGINE in 30 s";
    if (engine.empty()) return false;
    g.key(SDLK_RETURN);
    EXPECT_TRUE(g.traced(0, " press " + engine));
    car = &g.find("PlayerCar");
    return true;
  }
  const FaultLog& log() const { return *car->get<FaultLog>(); }
  const Fault* made(const std::string& kind) const {
    for (const Fault& f : log().faults())
      if (f.kind == kind) return &f;
    return nullptr;
  }

  // Each leg in turn; a leg `untilFault` ends once `kind` is recorded.
  void drive(const std::vector<Leg>& legs, const std::string& kind) {
    const float side = onTheLeft ? -1.0f : 1.0f;
    for (const Leg& leg : legs) {
      const Vec2 to{leg.x * side, leg.z};
      bool there = false;
      for (; frame < 90 * 60 && !there && !(leg.untilFault && made(kind)); ++frame) {
        const Vec3 p = car->position();
        const Vec3 f3 = car->rotation() * Vec3(0, 0, 1);
        const Vec2 pos{p.x, p.z}, forward = glm::normalize(Vec2(f3.x, f3.z)), right{forward.y, -forward.x};
        const float speed = glm::dot(Vec2(car->get<Body>()->velocity.x, car->get<Body>()->velocity.z), forward);
        const Vec2 d = to - pos;
        Keys want;
        if (glm::length(d) < 0.8f) {
          want.space = true;  // arrived: stop there
          there = std::abs(speed) < 0.1f;
        } else {
          // The wheel towards the point: forwards the nose goes the way it turns, in reverse the
          // tail does, so the same key either way.
          const float aside = glm::dot(glm::normalize(d), right);
          want.right = aside > 0.1f;
          want.left = aside < -0.1f;
          const float way = leg.reverse ? -speed : speed;
          if (way < -0.2f) {
            want.space = true;  // still rolling the other way
          } else if (way < leg.speed) {
            (leg.reverse ? want.down : want.up) = true;
          } else if (way > leg.speed + 1.0f) {
            want.space = true;
          }
        }
        held.apply(want);
        g.frames(1);
      }
      Keys stop;
      stop.space = true;
      held.apply(stop);
      for (int i = 0; i < std::lround(leg.stand * 60) && !made(kind); ++i) g.frames(1);
      held.apply(Keys{});
      g.frames(1);
    }
    held.apply(Keys{});
    g.frames(1);
  }
};

class ParkingFault : public testing::TestWithParam<std::tuple<Case, bool>> {};

TEST_P(ParkingFault, IsRecordedAndNotedInTheReportsWords) {
  const auto& [c, onTheLeft] = GetParam();
  KeyedLesson run;
  if (!run.open(onTheLeft)) {
    if (!run.g.game) GTEST_SKIP() << run.g.skipReason;
    return;
  }
  test::RealGame& g = run.g;
  run.drive(c.legs, c.kind);
  const FaultLog& log = run.log();
  const Vec3 p = run.car->position();
  const Fault* f = run.made(c.kind);
  ASSERT_NE(f, nullptr) << c.kind << " not recorded; the car is at (" << p.x << ", " << p.z << ")";
  // Its numbers in the report's words, on the note the player reads as it happens.
  ASSERT_TRUE(g.find("HUD/FaultNote").shown());
  const std::string said = faultSentence(*f);
  EXPECT_EQ(said.rfind(c.starts, 0), 0u) << said;
  EXPECT_EQ(g.find("HUD/FaultNote/Text").get<Text>()->text(), fillIn(tr(g.game->world().settings(), "{}."), said));
  EXPECT_TRUE(g.traced(0, std::string(" fault ") + c.kind + " ")) << "no trace line for " << c.kind;
  // Touching a car in a manoeuvre is serious, never the small scrape it is elsewhere.
  for (const Fault& other : log.faults()) EXPECT_NE(other.kind, "scrape-car");
  if (const char* folder = std::getenv("KOVEL_SHOTS")) {
    g.game->captureNextFrame();
    g.frames(1);
    std::string error;
    EXPECT_TRUE(g.game->writeCaptured(std::string(folder) + "/parking-" + c.name + (onTheLeft ? "-left" : "") + ".png",
                                      error))
        << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Lesson26, ParkingFault, testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Case, bool>>& i) {
                           return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "Left" : "");
                         });

// A touch of a parked car weighs as a red light does in the lesson's grade.
TEST(ParkingFaultGrade, TouchingAParkedCarIsNoGoodDrive) {
  Fault touch;
  touch.kind = "park-car";
  EXPECT_EQ(gradeOf({touch}), Grade::NeedsPractice);
  Fault kerb;
  kerb.kind = "kerb";
  EXPECT_EQ(gradeOf({kerb}), Grade::Good);
}

}  // namespace
}  // namespace kovel
