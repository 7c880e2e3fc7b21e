// Every level driven from its set-up to its end by the autopilot on the window's physics, with
// only a player's inputs: START ENGINE pressed where it is drawn, then the pedals, the wheel and
// the on-screen BRAKE. Each must end with its key written, every checkpoint passed, no failure
// and its starting health; free drive is driven for five minutes in busy traffic. Every level is
// driven twice: on the right, and mirrored for driving on the left. Each is a test case of its
// own, so they run in parallel. The game time and the health left are printed as a table row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "driving/Autopilot.h"
#include "driving/CheckpointChains.h"
#include "driving/FreeMode.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "driving/CarRules.h"
#include "driving/LevelController.h"
#include "engine/BulletPhysics.h"
#include "engine/FreeDriveRun.h"
#include "platform/Physics.h"
#include "platform/RoadSide.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"
#include "game/GameScripts.h"
#include "runner/Session.h"

namespace kovel {
namespace {

constexpr double kStep = 1.0 / 60;
constexpr float kBayWidth = 3.0f, kBayLength = 5.6f;  // m, inside the bay's lines

struct AutopilotRun : PhysicsRun {
  std::vector<std::string> trace;
  std::vector<std::string> errors;

  AutopilotRun(int level, bool onTheLeft) {
    setDrivesOnLeft(session.world().settings(), onTheLeft);
    session.world().setTrace([this](const std::string& line) {
      trace.push_back(line);
      if (line.find(" error ") != std::string::npos) errors.push_back(line);
    });
    opened = session.open(sceneOfLevel(level), level);
  }
  bool opened = false;

  bool command(const std::string& line) {
    std::string error;
    bool ok = session.command(line, error);
    EXPECT_TRUE(ok) << line << ": " << error;
    return ok;
  }
  bool traced(const std::string& text) const {
    for (auto& l : trace)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  Object* find(const std::string& path) { return session.world().find(path); }
  bool shown(const std::string& path) {
    Object* o = find(path);
    return o && o->shown();
  }
  double gameTime() { return ticksToSeconds(session.world().gameTime()); }
  // The health the player sees: the story's bar, free drive's picture fill.
  double health() {
    Object* car = find("PlayerCar");
    if (LevelNO == 20) return car->get<FreeMode>()->helthImage->fill();
    return car->get<CarRules>()->currentHealth;
  }
  CarController& car() { return *find("PlayerCar")->get<CarController>(); }

  std::string where() {
    Vec3 p = find("PlayerCar")->position();
    char buf[160];
    std::snprintf(buf, sizeof buf, "at game time %.1f s the car is at (%.1f, %.1f)", gameTime(), p.x, p.z);
    return buf;
  }
};

bool hasScript(const Object& o, const std::string& type) {
  for (auto* sc : o.getAll<Script>())
    if (sc->typeName() == type) return true;
  return false;
}

bool shownInWorld(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (!p->shown()) return false;
  return true;
}

// `p` in the frame of `o`, seen from above: x to its right, z along its facing.
Vec2 localTo(const Object& o, Vec3 p) {
  Vec3 l = glm::inverse(o.rotation()) * (p - o.position());
  return {l.x, l.z};
}

bool insideBox(const Object& o, Vec3 p) {
  Vec2 l = localTo(o, p);
  const auto* box = o.get<BoxCollider>();
  return std::abs(l.x) < box->size.x / 2 && std::abs(l.y) < box->size.z / 2;
}

// What a careful driver does, watched frame by frame: no facing light passed at red; in every
// stop zone a stop, and GO seen before leaving; at a give-way a stop; the car near its route.
struct Watch {
  struct Zone {
    Object* o;
    bool isStop;
    bool inside = false, stopped = false, go = false;
  };
  std::vector<Zone> zones;
  static constexpr float kFar = 1e9f;
  static constexpr float kNose = 2.1f;            // m from the car's centre to its front
  static constexpr float kLinePastLight = 0.4f;   // m
  std::vector<std::pair<Object*, float>> lights;  // with the car's distance before it last frame, or kFar
  std::vector<Vec2> route;
  float furthestOff = 0;
  float hardestTurn = 0;  // m/s^2 of sideways acceleration
  Vec2 lastHeading{0, 0};
  std::vector<std::string> faults;
  // The people on foot: how near the car came to one, and whether it stood while one was on
  // the road in front of it.
  std::vector<Object*> people;
  float nearestPerson = kFar;
  bool stoodForPerson = false;
  // The spaces parked in by a manoeuvre: near one the car leaves its lane on purpose.
  std::vector<Object*> spaces;
  static constexpr float kManoeuvreReach = 13.0f;  // m round a space's middle

  explicit Watch(Object& level) {
    route = levelRoute(level);
    level.forEach([&](Object& o) {
      const auto* box = o.get<BoxCollider>();
      if (box && box->trigger && (o.tag() == "Stop" || o.tag() == "healthbox"))
        zones.push_back({&o, o.tag() == "Stop"});
      if (hasScript(o, "lIGHTS")) lights.push_back({&o, kFar});
      if (hasScript(o, "Pedestrian")) people.push_back(&o);
      if (hasScript(o, "Manoeuvre")) spaces.push_back(&o);
    });
  }
  void frame(AutopilotRun& run, Object& car) {
    Vec3 p = car.position();
    float speed = glm::length(car.get<Body>()->velocity);
    Vec3 f = car.rotation() * Vec3(0, 0, 1);
    Vec2 heading = glm::normalize(Vec2(f.x, f.z));
    if (glm::length(lastHeading) > 0) {
      float turned = std::atan2(lastHeading.x * heading.y - lastHeading.y * heading.x, glm::dot(lastHeading, heading));
      hardestTurn = std::max(hardestTurn, speed * std::abs(turned) / static_cast<float>(kStep));
    }
    lastHeading = heading;
    for (auto& [light, last] : lights) {
      Vec2 l = localTo(*light, p);
      // On the road the light stands beside: its facing is against the traffic it controls, so
      // that road lies on its own right.
      bool near = std::abs(l.x - kRoadFromLight) < kRoadFromLight - 0.5f && std::abs(l.y) < 15;
      // The car's nose crosses the stop line, 0.4 m past the light, with the red lamp lit.
      float beforeLine = l.y - kNose + kLinePastLight;
      if (near && last > 0 && last < kFar && beforeLine <= 0 && shownInWorld(*light) && light->child(0).shown())
        faults.push_back("passed " + light->path() + " at red; " + run.where());
      last = near ? beforeLine : kFar;
    }
    bool goShown = run.shown("Prompts/GOpng");
    for (auto& z : zones) {
      bool in = insideBox(*z.o, p);
      if (in) {
        z.stopped |= speed < 0.3f;
        z.go |= goShown;
      }
      if (z.inside && !in) {
        if (!z.stopped) faults.push_back("did not stop in " + z.o->path() + "; " + run.where());
        if (z.isStop && !z.go) faults.push_back("left " + z.o->path() + " before GO; " + run.where());
        z.stopped = z.go = false;
      }
      z.inside = in;
    }
    float off = 1e9f;
    for (std::size_t i = 1; i < route.size(); ++i) {
      Vec2 a = route[i - 1], d = route[i] - a, q{p.x, p.z};
      float t = std::clamp(glm::dot(q - a, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
      off = std::min(off, glm::length(q - (a + d * t)));
    }
    bool manoeuvring = false;
    for (Object* sp : spaces)
      manoeuvring |= glm::length(Vec2(sp->position().x - p.x, sp->position().z - p.z)) < kManoeuvreReach;
    if (!manoeuvring) furthestOff = std::max(furthestOff, off);
    for (Object* person : people) {
      Vec2 l = localTo(car, person->position());
      nearestPerson = std::min(nearestPerson, glm::length(Vec2(person->position().x - p.x, person->position().z - p.z)));
      // On the road (4 m either side of its middle, which the route runs 2 m right of) and a few
      // metres ahead of the nose.
      bool onRoadAhead = l.x > -6.5f && l.x < 2.5f && l.y > kNose && l.y < kNose + 8;
      stoodForPerson |= onRoadAhead && speed < 0.3f;
    }
  }
  static constexpr float kRoadFromLight = 4.0f + 1.0f;  // m: a light stands 1 m beyond the road's edge
};

// START ENGINE pressed where it is drawn, and the autopilot driving.
void startEngine(AutopilotRun& run, int n) {
  std::string button;
  for (int i = 0; i < 20 * 60 && (button = shownEngineButton(run.session.world())).empty(); ++i) run.session.frames(1);
  ASSERT_FALSE(button.empty()) << "level " << n << ": no START ENGINE in 20 s";
  ASSERT_TRUE(run.command("press " + button));
  ASSERT_TRUE(run.command("autopilot on"));
  run.session.frames(1);
}

// The faults the watch saw and the fault log recorded, each a failure.
void expectNoFaults(const AutopilotRun& run, const Watch& watch, int n) {
  for (auto& f : watch.faults) ADD_FAILURE() << "level " << n << ": " << f;
  for (auto& line : run.trace)
    if (line.find(" fault ") != std::string::npos) ADD_FAILURE() << "level " << n << ": " << line;
}

class AutopilotDrive : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(AutopilotDrive, FromSetUpToTheEnd) {
  const auto [n, onTheLeft] = GetParam();
  AutopilotRun run(n, onTheLeft);
  ASSERT_TRUE(run.opened);
  // Free drive in busy traffic: the autopilot keeps its distance, queues at the stop sign and
  // the lights, and still makes every stop the lesson rules ask for.
  if (n == 20) {
    ASSERT_TRUE(run.command("set Traffic int 2"));
  }
  ASSERT_NO_FATAL_FAILURE(startEngine(run, n));
  const double startHealth = run.health();
  const double started = run.gameTime();
  const std::string key = "setting levels" + std::to_string(n) + " 1";
  const bool freeDrive = n == 20;
  const double limit = freeDrive ? 300 : 240;
  double finished = -1;
  Object& car = *run.find("PlayerCar");
  Object& level = *run.find("Levels/Level" + std::to_string(n));
  Watch watch(level);
  while (run.gameTime() - started < limit && !run.car().failed()) {
    run.session.frames(1);
    if (run.car().driven()) watch.frame(run, car);  // not once the level is won and the car set down
    if (!freeDrive && finished < 0 && run.shown("EndScreen/Completepanel")) finished = run.gameTime() - started;
    if (finished >= 0 && run.traced(key)) break;
  }
  // The careful driver makes none of the faults the fault log records.
  expectNoFaults(run, watch, n);
  // Round the tight corners it leaves the lane's middle, never the road; and it takes the bends
  // gently.
  EXPECT_LT(watch.furthestOff, 2.0f) << "level " << n;
  EXPECT_LT(watch.hardestTurn, 3.5f) << "level " << n << ": m/s^2 sideways";
  EXPECT_FALSE(run.car().failed()) << "level " << n << ": failed; " << run.where();
  EXPECT_FALSE(run.shown("EndScreen/Failpanel")) << "level " << n;
  EXPECT_EQ(run.health(), startHealth) << "level " << n << ": " << run.where();
  EXPECT_TRUE(run.errors.empty()) << "level " << n << ": " << run.errors.front();
  // Parked: the four wheels inside the bay's lines, where the bay counts them. (A bay with a
  // parking trigger instead ends the level as the car's nose meets it.)
  Object* bay = run.find("Levels/Level" + std::to_string(n) + "/BayFloor");
  if (bay && !run.find("Levels/Level" + std::to_string(n) + "/Bay")) {
    for (int w = 0; w < 4; ++w) {
      Vec2 l = localTo(*bay, run.find("PlayerCar/Wheel" + std::to_string(w))->position());
      EXPECT_TRUE(std::abs(l.x) < kBayWidth / 2 && std::abs(l.y) < kBayLength / 2)
          << "level " << n << ": wheel " << w << " is outside the bay, at (" << l.x << ", " << l.y << ") in its frame";
    }
  }
  // Every checkpoint the lesson table puts in the level passed on the way: the story chain's
  // entries all hidden, each second-series marker ticked.
  if (!freeDrive) {
    auto& list = run.find("Controller")->get<LevelController>()->Checkpoints;
    for (const CheckpointStepRow& row : kCheckpointSteps) {
      if (static_cast<std::size_t>(row.hides) >= list.size()) continue;  // a scene without the story chains
      for (const Object* p = &list[row.hides]; p; p = p->parent()) {
        if (p == &level) {
          EXPECT_FALSE(list[row.hides].shown()) << "level " << n << ": " << row.step << " not reached";
        }
      }
    }
    level.forEach([&](Object& o) {
      if (hasScript(o, "Checkpoint1")) {
        EXPECT_TRUE(o.child(1).shown()) << "level " << n << ": " << o.path() << " not passed";
      }
    });
  }
  if (freeDrive) {
    EXPECT_GE(run.gameTime() - started, 300) << run.where();
  } else {
    EXPECT_GE(finished, 0) << "level " << n << ": no completion panel; " << run.where();
    EXPECT_TRUE(run.traced(key)) << "level " << n << ": " << key << " not written";
  }
  if (!watch.people.empty()) {
    // It gave way: it stood while someone crossed in front of it, and kept clear of everyone.
    EXPECT_TRUE(watch.stoodForPerson) << "level " << n << ": never stood for a person crossing";
    EXPECT_GT(watch.nearestPerson, 2.5f) << "level " << n << ": m from a person";
  }
  std::printf("| %d%s | %.1f s | %g of %g | %.2f m | %.1f m/s^2 |\n", n, onTheLeft ? " left" : "",
              freeDrive ? run.gameTime() - started : finished,
              run.health(), startHealth, watch.furthestOff, watch.hardestTurn);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotDrive, testing::Combine(testing::Range(0, 21), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& i) {
                           return "Level" + std::to_string(std::get<0>(i.param)) + (std::get<1>(i.param) ? "Left" : "");
                         });

// The third series' lessons, each in a scene of its own.
INSTANTIATE_TEST_SUITE_P(ThirdSeries, AutopilotDrive, testing::Combine(testing::Values(kSignallingLevel, kVillageLevel, kCrossingsLevel, kPassingLevel, kParkingLevel, kEmergencyStopLevel), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& i) {
                           return "Level" + std::to_string(std::get<0>(i.param)) + (std::get<1>(i.param) ? "Left" : "");
                         });

// Free drive with two cars waiting at the stop sign of its first corner as the engine starts,
// the second of them inside the stop zone: the autopilot stands behind them short of the zone,
// and once they have gone on, stops inside it, waits for GO and goes, with no fault.
TEST(AutopilotQueue, StopsInsideTheStopZoneAfterTheCarsAhead) {
  AutopilotRun run(20, false);
  ASSERT_TRUE(run.opened);
  ASSERT_TRUE(run.command("set Traffic int 0"));
  ASSERT_NO_FATAL_FAILURE(startEngine(run, 20));
  Traffic& traffic = *run.find("Levels/Level20/TrafficDriver")->get<Traffic>();
  ASSERT_TRUE(traffic.place(0, {"Road00N"}, 49));  // at the stop line
  ASSERT_TRUE(traffic.place(1, {"Road00N"}, 42));  // behind it, in the zone
  Object& car = *run.find("PlayerCar");
  Object& zone = *run.find("Levels/Level20/StopZone");
  Watch watch(*run.find("Levels/Level20"));
  bool queued = false;  // stood with its nose short of the zone while a car was in it
  bool in = false, through = false;
  for (int f = 0; f < 40 / kStep && !through; ++f) {
    run.session.frames(1);
    watch.frame(run, car);
    const bool carInZone = insideBox(zone, run.find("Levels/Level20/Traffic/Car1")->position()) ||
                           insideBox(zone, run.find("Levels/Level20/Traffic/Car0")->position());
    const Vec3 nose = car.position() + car.rotation() * Vec3(0, 0, Watch::kNose);
    queued |= carInZone && glm::length(car.get<Body>()->velocity) < 0.3f && !insideBox(zone, nose);
    through = in && !insideBox(zone, car.position());
    in = insideBox(zone, car.position());
  }
  expectNoFaults(run, watch, 20);
  EXPECT_TRUE(queued) << "the cars ahead were not waited for; " << run.where();
  EXPECT_TRUE(through) << "not through the zone in 40 s; " << run.where();
  EXPECT_TRUE(run.errors.empty()) << run.errors.front();
}

// Interrupted runs: the autopilot drives a while, a person takes the car and crashes it into
// the scenery, makes a detour onto the verge or reverses, then gives it back. The autopilot
// reverses out of a stuck spot or takes BACK TO THE ROAD as a person does, finds its route again
// ahead of where it left it, gives way before it rejoins traffic, and finishes the level with no
// fault from the moment it takes over. Free drive is driven in busy traffic for two minutes.
enum class Upset { Crash, Detour, Reverse };
struct Stretch {
  double seconds;
  float throttle, brake, steer;  // steer towards the near verge when positive
};
std::vector<Stretch> upsetDriving(Upset u) {
  switch (u) {
    case Upset::Crash: return {{3, 1, 0, 1}, {3, 1, 0, 0}, {1, 0, 1, 0}};
    case Upset::Detour: return {{1.5, 0.5f, 0, 0.35f}, {3, 0.5f, 0, 0}, {1.5, 0, 1, 0}};
    case Upset::Reverse: return {{2, 0, 1, 0}, {4, -0.7f, 0, 0.3f}, {1, 0, 1, 0}};
  }
  return {};
}
const char* upsetName(Upset u) { return u == Upset::Crash ? "Crash" : u == Upset::Detour ? "Detour" : "Reverse"; }

class AutopilotRecovery : public testing::TestWithParam<std::tuple<int, Upset, bool>> {};

TEST_P(AutopilotRecovery, TakesTheCarBackAndFinishes) {
  const auto [n, upset, onTheLeft] = GetParam();
  AutopilotRun run(n, onTheLeft);
  ASSERT_TRUE(run.opened);
  const bool freeDrive = n == 20;
  if (freeDrive) {
    ASSERT_TRUE(run.command("set Traffic int 2"));
  }
  ASSERT_NO_FATAL_FAILURE(startEngine(run, n));
  const double started = run.gameTime();
  // Some way into the level, clear of its first stop.
  run.session.frames(static_cast<long long>((freeDrive ? 20 : 9) / kStep));
  ASSERT_FALSE(run.car().failed()) << "level " << n << ": failed before the upset";
  ASSERT_TRUE(run.command("autopilot off"));
  const float verge = onTheLeft ? -1.0f : 1.0f;
  char line[80];
  for (const Stretch& s : upsetDriving(upset)) {
    std::snprintf(line, sizeof line, "drive %g %g %g", s.throttle, s.brake, s.steer * verge);
    ASSERT_TRUE(run.command(line));
    run.session.frames(static_cast<long long>(s.seconds / kStep));
  }
  ASSERT_TRUE(run.command("drive 0 0 0"));
  if (run.car().failed() || run.shown("EndScreen/Completepanel")) GTEST_SKIP() << "the upset ended the level";
  const std::string took = run.where();
  const std::size_t mark = run.trace.size();
  ASSERT_TRUE(run.command("autopilot on"));
  const std::string key = "setting levels" + std::to_string(n) + " 1";
  const double health = run.health();
  double finished = -1;
  Object& car = *run.find("PlayerCar");
  Watch watch(*run.find("Levels/Level" + std::to_string(n)));
  const double until = run.gameTime() + (freeDrive ? 120 : 240);
  while (run.gameTime() < until && !run.car().failed()) {
    run.session.frames(1);
    if (run.car().driven()) watch.frame(run, car);
    if (!freeDrive && finished < 0 && run.shown("EndScreen/Completepanel")) finished = run.gameTime() - started;
    if (finished >= 0 && run.traced(key)) break;
  }
  for (auto& f : watch.faults) ADD_FAILURE() << "level " << n << ": " << f;
  for (std::size_t i = mark; i < run.trace.size(); ++i)
    if (run.trace[i].find(" fault ") != std::string::npos) ADD_FAILURE() << "level " << n << ": " << run.trace[i];
  EXPECT_FALSE(run.car().failed()) << "level " << n << ": failed; taken over " << took << ", " << run.where();
  EXPECT_EQ(run.health(), health) << "level " << n << ": taken over " << took << ", " << run.where();
  EXPECT_TRUE(run.errors.empty()) << "level " << n << ": " << run.errors.front();
  if (!freeDrive) {
    EXPECT_GE(finished, 0) << "level " << n << ": not finished; taken over " << took << ", " << run.where();
  }
  std::printf("| %d%s %s | %.1f s | taken over %s |\n", n, onTheLeft ? " left" : "", upsetName(upset),
              freeDrive ? run.gameTime() - started : finished, took.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotRecovery,
                         testing::Combine(testing::Range(0, 21),
                                          testing::Values(Upset::Crash, Upset::Detour, Upset::Reverse),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, Upset, bool>>& i) {
                           return "Level" + std::to_string(std::get<0>(i.param)) + upsetName(std::get<1>(i.param)) +
                                  (std::get<2>(i.param) ? "Left" : "");
                         });

}  // namespace
}  // namespace kovel
