// Can a person finish the first lessons with only the keyboard? A driver with a person's limits
// plays them in the real window on the real physics: it sees what the careful driver of the
// autopilot would do, but answers only with keys that are down or up (the arrows and Space), a
// quarter of a second late, deciding five times a second how long within the next fifth of a
// second to hold each key (a person taps a key for a little of the wheel or the pedal). START
// ENGINE is pressed with Enter. The lesson must end on its completion panel without a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "RealGame.h"
#include "driving/Autopilot.h"
#include "driving/FaultLog.h"
#include "engine/BulletPhysics.h"
#include "engine/Screenshot.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLook = 12;      // frames between two decisions: five a second
constexpr int kReaction = 15;  // frames from seeing to the key moving: 0.25 s
constexpr int kShortestTap = 2;  // frames

// How many frames of the next `kLook` a person holds each key for what they mean to do.
struct Keys {
  int up = 0, down = 0, space = 0, left = 0, right = 0;
};
int tap(float amount) {
  int frames = static_cast<int>(std::lround(std::clamp(amount, 0.0f, 1.0f) * kLook));
  return frames < kShortestTap ? 0 : frames;
}
// Tapping the steering keys for a little of the wheel, or holding one down through a whole turn
// as a new player does.
enum class Hands { Tap, Hold };
Keys keysFor(const Autopilot::Answer& a, Hands hands) {
  Keys k;
  if (a.controls.brake < 0.1f) k.up = tap(a.controls.throttle);
  if (a.controls.brake < 0.1f) k.down = tap(-a.controls.throttle);  // reverse, once stopped
  k.space = a.pressBrakeButton ? kLook : tap(a.controls.brake);
  auto steer = [&](float amount) { return hands == Hands::Hold ? (amount > 0.15f ? kLook : 0) : tap(amount); };
  k.right = steer(a.controls.steer);
  k.left = steer(-a.controls.steer);
  return k;
}

void move(bool& held, bool want, SDL_Keycode key) {
  if (held != want) test::RealGame::hold(key, want);
  held = want;
}

struct Lesson {
  int level;  // tile number - 1
  double limit;  // s of game time
  Hands hands = Hands::Tap;
  // Whether the person signals as the careful driver does, with Q and E; a person who never does
  // earns the signalling faults of a lesson that keeps those rules, and only those.
  bool signals = true;
  std::vector<std::string> faults = {};  // the signalling faults expected, in order, where the lesson keeps those rules
  bool faultless = false;  // a lesson where the careful driver makes no fault at all
};
void PrintTo(const Lesson& l, std::ostream* os) {
  *os << "lesson " << l.level + 1 << (l.hands == Hands::Hold ? ", keys held" : ", keys tapped")
      << (l.signals ? "" : ", never signalling");
}

// The indicator key that moves the stalk from `now` to `want`: Q for left, E for right, each
// again to put its own side off.
SDL_Keycode signalKey(Signal now, Signal want) {
  const Signal side = want == Signal::Off ? now : want;
  return side == Signal::Left ? SDLK_q : SDLK_e;
}

// The people of a lesson, and whether the car stood while one of them was on the road a few
// metres in front of its nose (in its lane or the other).
struct PeopleWatch {
  std::vector<Object*> people;
  bool stood = false;
  explicit PeopleWatch(Object& level) {
    level.forEach([&](Object& o) {
      for (auto* s : o.getAll<Script>())
        if (s->typeName() == "Pedestrian") people.push_back(&o);
    });
  }
  // True in the first frame the car stands for someone.
  bool frame(Object& car) {
    if (stood || glm::length(car.get<Body>()->velocity) > 0.3f) return false;
    for (Object* p : people) {
      Vec3 l = glm::inverse(car.rotation()) * (p->position() - car.position());
      if (l.x > -6.5f && l.x < 2.5f && l.z > 2.1f && l.z < 10) return stood = true;
    }
    return false;
  }
};

struct KeyboardDriver : ::testing::TestWithParam<Lesson> {};

TEST_P(KeyboardDriver, FinishesTheLessonWithKeysAlone) {
  const Lesson lesson = GetParam();
  test::RealGame g;
  bool opened = g.open();
  if (!g.game) GTEST_SKIP() << g.skipReason;
  ASSERT_TRUE(opened);
  g.reopen(sceneOfLevel(lesson.level), lesson.level);
  const std::string engine = g.engineButton(20);
  ASSERT_FALSE(engine.empty()) << "no START ENGINE in 20 s";
  g.key(SDLK_RETURN);
  ASSERT_TRUE(g.traced(0, " press " + engine)) << "Enter did not start the engine";

  Object& car = g.find("PlayerCar");
  auto* cc = car.get<CarController>();
  Autopilot eyes;  // what a careful driver would do; the hands below are the person's
  std::deque<Keys> seen;  // what was meant, frame by frame, until the hands act on it
  Keys acting;
  struct {
    bool up = false, down = false, space = false, left = false, right = false;
  } held;
  const std::size_t mark = g.trace.size();
  PeopleWatch people(g.find("Levels/Level" + std::to_string(lesson.level)));
  int frame = 0;
  for (; frame < lesson.limit * 60 && !cc->failed() && !g.find("EndScreen/Completepanel").shown(); ++frame) {
    if (people.frame(car))
      // The moment to look at: KOVEL_TEST_SHOTS names a folder for the picture.
      if (const char* folder = std::getenv("KOVEL_TEST_SHOTS")) {
        std::string error;
        writePng(std::string(folder) + "/lesson" + std::to_string(lesson.level + 1) + "-stood-for-a-person.png",
                 readFramePixels(g.w, g.h), g.w, g.h, error);
      }
    const Autopilot::Answer meant = eyes.drive(g.game->world(), static_cast<float>(kFrame));
    if (lesson.signals && meant.indicate && *meant.indicate != cc->indicators.signal()) {
      const SDL_Keycode k = signalKey(cc->indicators.signal(), *meant.indicate);
      test::RealGame::hold(k, true);
      test::RealGame::hold(k, false);
    }
    Keys now = keysFor(meant, lesson.hands);
    seen.push_back(now);
    if (seen.size() > kReaction) {
      if (frame % kLook == 0) acting = seen.front();
      const int into = frame % kLook;
      move(held.up, into < acting.up, SDLK_UP);
      move(held.down, into < acting.down, SDLK_DOWN);
      move(held.space, into < acting.space, SDLK_SPACE);
      move(held.left, into < acting.left, SDLK_LEFT);
      move(held.right, into < acting.right, SDLK_RIGHT);
      seen.pop_front();
    }
    g.frames(1);
  }
  for (SDL_Keycode k : {SDLK_UP, SDLK_DOWN, SDLK_SPACE, SDLK_LEFT, SDLK_RIGHT}) test::RealGame::hold(k, false);
  g.frames(1);
  if (const char* folder = std::getenv("KOVEL_TEST_SHOTS")) {
    std::string error;
    writePng(std::string(folder) + "/lesson" + std::to_string(lesson.level + 1) + "-end.png", readFramePixels(g.w, g.h),
             g.w, g.h, error);
  }
  Vec3 p = car.position();
  EXPECT_FALSE(cc->failed()) << "failed at (" << p.x << ", " << p.z << ") after " << frame / 60.0 << " s";
  EXPECT_TRUE(g.find("EndScreen/Completepanel").shown())
      << "not finished in " << lesson.limit << " s; the car is at (" << p.x << ", " << p.z << ")";
  EXPECT_FALSE(g.traced(mark, " error ")) << "a script error on the way";
  // A junction turn at the speed a careful driver takes it is no bend fault, keys held or tapped.
  for (std::size_t i = mark; i < g.trace.size(); ++i) {
    if (g.trace[i].find(" fault ") != std::string::npos) std::printf("  %s\n", g.trace[i].c_str());
    EXPECT_EQ(g.trace[i].find(" fault bend-speed "), std::string::npos) << g.trace[i];
  }
  if (lesson.faultless)
    for (std::size_t i = mark; i < g.trace.size(); ++i)
      EXPECT_EQ(g.trace[i].find(" fault "), std::string::npos) << g.trace[i];
  if (const auto* log = car.get<FaultLog>(); log && log->signalRules) {
    // Signalled as the careful driver does, it made no signalling fault; never signalling,
    // exactly those of the route. (The keys' wobble after a turn is no matter here.)
    std::vector<std::string> kinds;
    for (const Fault& f : log->faults())
      if (f.kind == "pull-away" || f.kind.rfind("no-signal", 0) == 0 || f.kind == "signal-on") kinds.push_back(f.kind);
    EXPECT_EQ(kinds, lesson.faults);
  }
  // It gave way: it stood while someone crossed in front of it. A lesson with people, the passing
  // lesson and the emergency stop (its brake a person's quarter second late) it finishes with no
  // fault at all.
  if (!people.people.empty()) EXPECT_TRUE(people.stood) << "never stood for a person crossing";
  if (!people.people.empty() || lesson.level == kPassingLevel || lesson.level == kEmergencyStopLevel)
    for (std::size_t i = mark; i < g.trace.size(); ++i)
      EXPECT_EQ(g.trace[i].find(" fault "), std::string::npos) << g.trace[i];
  std::printf("lesson %d with the keys: %.1f s, health %g\n", lesson.level + 1, frame / 60.0,
              g.find("HUD/Healthbar2").get<Image>()->fill());
}

INSTANTIATE_TEST_SUITE_P(FirstLessons, KeyboardDriver,
                         ::testing::Values(Lesson{0, 240}, Lesson{3, 240}, Lesson{0, 240, Hands::Hold},
                                           Lesson{kCrossingsLevel, 240}, Lesson{kSignallingLevel, 240},
                                           Lesson{kSignallingLevel, 240, Hands::Tap, false,
                                                  {"pull-away", "no-signal", "no-signal"}},
                                           Lesson{kVillageLevel, 240, Hands::Tap, true, {}, true},
                                           Lesson{kParkingLevel, 240},
                                           Lesson{kPassingLevel, 240}, Lesson{kEmergencyStopLevel, 240}),
                         [](const ::testing::TestParamInfo<Lesson>& i) {
                           return "Lesson" + std::to_string(i.param.level + 1) +
                                  (i.param.hands == Hands::Hold ? "KeysHeld" : "") + (i.param.signals ? "" : "NoSignals");
                         });

}  // namespace
}  // namespace kovel


namespace kovel {
namespace {

// Up held from before START ENGINE shows (the keyboard repeating it meanwhile), the button
// pressed with Enter or a click: the car pulls away as soon as the engine runs. Lesson 1 starts
// from its card's button, lesson 11 from START ENGINE standing alone.
TEST(KeyboardDriverStart, UpHeldBeforeTheEngineDrivesAsSoonAsItRuns) {
  for (int level : {0, 10})
    for (bool click : {false, true}) {
      SCOPED_TRACE(std::string("lesson ") + std::to_string(level + 1) + (click ? ", clicked" : ", Enter"));
      test::RealGame g;
      bool opened = g.open();
      if (!g.game) GTEST_SKIP() << g.skipReason;
      ASSERT_TRUE(opened);
      test::RealGame::hold(SDLK_UP, true);
      g.reopen(scenes::kGameplay, level);
      std::string engine;
      for (int i = 0; i < 20 * 60 && engine.empty(); ++i) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = 1;
        e.key.keysym.sym = SDLK_UP;
        e.key.keysym.scancode = SDL_SCANCODE_UP;
        if (i % 2 == 0) SDL_PushEvent(&e);
        g.frames(1);
        engine = shownEngineButton(g.game->world());
      }
      ASSERT_FALSE(engine.empty()) << "no START ENGINE in 20 s";
      const std::size_t mark = g.trace.size();
      if (click) g.click(engine);
      else g.key(SDLK_RETURN);
      EXPECT_TRUE(g.traced(mark, " press " + engine)) << "START ENGINE not pressed";
      g.frames(90);
      EXPECT_GT(g.game->physics().carState().speed * 3.6f, 15.0f) << "km/h 1.5 s after START ENGINE with Up held";
      test::RealGame::hold(SDLK_UP, false);
      g.frames(1);
    }
}

}  // namespace
}  // namespace kovel
