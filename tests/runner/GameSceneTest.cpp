// The driving scene as shipped, through the game's own scripts: every level number loads and
// plays without a scene fault, every level but free drive can be finished, the checkpoints
// of each level lead the car from the first to the last, and guidance leads along them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driving/Autopilot.h"
#include "driving/LevelState.h"
#include "driving/CarRules.h"
#include "driving/RoadGuide.h"
#include "driving/LevelController.h"
#include "platform/Physics.h"
#include "platform/Script.h"
#include "platform/Widgets.h"
#include "game/GameScripts.h"
#include "runner/Session.h"

namespace kovel {
namespace {

constexpr double kStep = 1.0 / 60;
constexpr double kLongestIntro = 13.8;  // story level 9 keeps the car hidden this long

struct Drive {
  Session session{std::string(KOVEL_ASSETS_DIR) + "/scenes", nullptr, kStep, gameScripts()};
  std::vector<std::string> trace;
  std::vector<std::string> errors;

  explicit Drive(int level) {
    session.world().setTrace([this](const std::string& line) {
      trace.push_back(line);
      if (line.find(" error ") != std::string::npos) errors.push_back(line);
    });
    opened = session.open(scenes::kGameplay, level);
  }
  bool opened = false;

  void run(double seconds) { session.frames(std::llround(seconds / kStep)); }
  void enter(const Object& car, const Object& other) { command("enter " + car.path() + " " + other.path()); }
  void command(const std::string& line) {
    std::string error;
    ASSERT_TRUE(session.command(line, error)) << line << ": " << error;
  }
  bool traced(const std::string& text) const {
    for (auto& l : trace)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::string faults() const {
    std::string s;
    for (auto& e : errors) s += e + "\n";
    return s;
  }
  Object& find(const std::string& path) {
    Object* o = session.world().find(path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    return *o;
  }
  LevelController& controller() { return *find("Controller").get<LevelController>(); }
  Object& level(int n) { return find("Levels/Level" + std::to_string(n)); }
};

bool hasScript(const Object& o, const std::string& type) {
  for (auto* s : o.getAll<Script>())
    if (s->typeName() == type) return true;
  return false;
}

bool isTrigger(const Object& o) {
  auto* box = o.get<BoxCollider>();
  return box && box->trigger;
}

bool under(const Object& o, const Object& root) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

TEST(GameScene, EveryLevelPlaysTwentySecondsWithoutAFault) {
  for (int n = 0; n <= 20; ++n) {
    Drive d(n);
    ASSERT_TRUE(d.opened) << "level " << n << ": " << d.faults();
    d.run(20);
    EXPECT_TRUE(d.level(n).shown()) << "level " << n;
    EXPECT_TRUE(d.errors.empty()) << "level " << n << ":\n" << d.faults();
  }
}

TEST(GameScene, EveryLevelButFreeDriveCanBeFinished) {
  for (int n = 0; n < 20; ++n) {
    Drive d(n);
    ASSERT_TRUE(d.opened) << "level " << n << ": " << d.faults();
    d.run(kLongestIntro + 0.5);
    Object& car = d.find("PlayerCar");
    ASSERT_TRUE(car.shown()) << "level " << n << ": the intro left the car hidden";
    // The level's end: a finish line, a parking trigger, or a bay that counts the wheels.
    Object* end = nullptr;
    d.level(n).forEach([&](Object& o) {
      if (!end && o.shown() && (o.tag() == "CompleteL1" || o.tag() == "ParkingCompleteL" || hasScript(o, "detectvehicle")))
        end = &o;
    });
    ASSERT_NE(end, nullptr) << "level " << n << " has no end";
    if (hasScript(*end, "detectvehicle")) {
      for (int w = 0; w < 4; ++w) d.enter(d.find("PlayerCar/Wheel" + std::to_string(w)), *end);
    } else {
      d.enter(car, *end);
    }
    d.run(12);  // a bay holds the wheels 2 s; the completion writes the key 9 s after it starts
    EXPECT_TRUE(d.traced("setting levels" + std::to_string(n) + " 1")) << "level " << n << " (" << end->path() << ")";
    EXPECT_TRUE(d.find("EndScreen/Completepanel").shown()) << "level " << n;
    EXPECT_TRUE(d.errors.empty()) << "level " << n << ":\n" << d.faults();
  }
}

// Story levels: the chain entries of the level, met in order, each shown when the car gets
// there and all gone at the end. Second series: each marker ticks when passed.
TEST(GameScene, CheckpointsLeadFromFirstToLast) {
  for (int n = 0; n < 20; ++n) {
    Drive d(n);
    ASSERT_TRUE(d.opened) << "level " << n << ": " << d.faults();
    d.run(kLongestIntro + 0.5);
    Object& car = d.find("PlayerCar");
    Object& level = d.level(n);
    if (n < 10) {
      auto& list = d.controller().Checkpoints;
      ASSERT_EQ(list.size(), 59u);
      std::vector<Object*> mine;
      for (long long i = 10; i < 59; ++i)
        if (under(list[i], level)) mine.push_back(&list[i]);
      for (Object* cp : mine) {
        if (!isTrigger(*cp)) continue;  // a roundabout arrow, gone with its checkpoint
        EXPECT_TRUE(cp->shown()) << "level " << n << ": " << cp->path() << " is not shown when the car reaches it";
        d.enter(car, *cp);
        d.run(0.1);
      }
      for (Object* cp : mine) EXPECT_FALSE(cp->shown()) << "level " << n << ": " << cp->path() << " stays";
    } else {
      std::vector<Object*> markers;
      level.forEach([&](Object& o) {
        if (hasScript(o, "Checkpoint1")) markers.push_back(&o);
      });
      EXPECT_FALSE(markers.empty()) << "level " << n;
      for (Object* m : markers) {
        d.enter(car, *m);
        d.run(0.1);
        EXPECT_FALSE(m->child(0).shown()) << m->path();
        EXPECT_TRUE(m->child(1).shown()) << m->path();
      }
    }
    EXPECT_TRUE(d.errors.empty()) << "level " << n << ":\n" << d.faults();
  }
}

// The guidance's targets are the level's checkpoints in the order they are met, then its end; the
// start and every target stand on the level's road (where a level has no route, the way back
// puts the car there); a car brought to each in turn moves the radar on to the next.
TEST(GameScene, GuidanceLeadsThroughTheCheckpointsToTheEndOnTheRoad) {
  for (int n = 0; n < 20; ++n) {
    Drive d(n);
    ASSERT_TRUE(d.opened) << "level " << n << ": " << d.faults();
    d.run(kLongestIntro + 0.5);
    Object& car = d.find("PlayerCar");
    Object& level = d.level(n);
    RoadGuide& guide = *car.get<RoadGuide>();
    // The triggers a driver must pass, in order: the chain's entries or the markers, then the end.
    std::vector<Object*> gates;
    if (n < 10) {
      auto& list = d.controller().Checkpoints;
      for (long long i = 10; i < 59; ++i)
        if (under(list[i], level) && isTrigger(list[i])) gates.push_back(&list[i]);
    }
    level.forEach([&](Object& o) {
      if (n >= 10 && hasScript(o, "Checkpoint1")) gates.push_back(&o);
    });
    level.forEach([&](Object& o) {
      if (o.tag() == "CompleteL1" || o.tag() == "ParkingCompleteL" || hasScript(o, "detectvehicle")) gates.push_back(&o);
    });
    Object& targets = d.find(level.path() + "/Targets");
    ASSERT_EQ(targets.childCount(), gates.size()) << "level " << n;
    const std::vector<RoadPiece> road = roadPieces(level);
    EXPECT_TRUE(onRoad(road, d.controller().Start_pos[n].position(), 0)) << "level " << n << ": the start";
    for (std::size_t i = 0; i < gates.size(); ++i) {
      Object& t = targets.child(i);
      Vec3 gap = t.position() - gates[i]->position();
      EXPECT_LT(std::hypot(gap.x, gap.z), 3.0f) << "level " << n << ": " << t.path() << " is not at " << gates[i]->path();
      EXPECT_TRUE(onRoad(road, t.position(), 0)) << "level " << n << ": " << t.path() << " is off the road";
      EXPECT_EQ(guide.nextTarget(), &t) << "level " << n;
      car.setPosition(t.position());
      d.run(0.05);
      EXPECT_EQ(guide.passed(), i + 1) << "level " << n << ": at " << t.path();
    }
    EXPECT_EQ(guide.nextTarget(), nullptr) << "level " << n;
    EXPECT_FALSE(d.find("HUD/Radar").shown()) << "level " << n << ": nothing left to point to";
  }
}

// Off the road for 5 s the way back is offered; pressed (as a click would), it puts the car on
// the level's route a little behind the last place it was on it (here the last target it was
// brought to, or the start), facing along the route, keeps the targets passed, and takes no health.
TEST(GameScene, TheWayBackPutsTheCarOnItsRouteBehindWhereItLeftIt) {
  struct {
    int level;
    int passes;  // targets the car is brought to first, in order
  } const cases[] = {{10, 0}, {10, 1}, {10, 4}, {20, 0}};
  for (const auto& c : cases) {
    const int n = c.level;
    SCOPED_TRACE("level " + std::to_string(n) + " after " + std::to_string(c.passes) + " targets");
    Drive d(n);
    ASSERT_TRUE(d.opened) << d.faults();
    d.run(1);
    d.command("press Panels/EngineLayer/EngineButton");
    Object& car = d.find("PlayerCar");
    Object& button = d.find("DriveCanvas/ControllerButtons/BackToRoad");
    const float fill = d.find("HUD/Healthbar2").get<Image>()->fill();
    Object& targets = d.find(d.level(n).path() + "/Targets");
    const RouteLine line(levelRoute(d.level(n)));
    auto flat = [](Vec3 p) { return Vec2{p.x, p.z}; };
    float off = 0;
    float left = line.project(flat(car.position()), 0, 10, off);  // the start
    for (int i = 0; i < c.passes; ++i) {
      car.setPosition(targets.child(i).position());
      d.run(0.1);
      left = line.project(flat(car.position()), left, left + 100, off);
    }
    const std::size_t passed = car.get<RoadGuide>()->passed();
    EXPECT_EQ(passed, static_cast<std::size_t>(c.passes));
    car.setPosition(car.position() + Vec3{40, 0, 0});  // out among the fields
    d.run(4.8);
    EXPECT_FALSE(button.shown()) << "level " << n << ": offered before 5 s";
    d.run(0.4);
    ASSERT_TRUE(button.shown()) << "level " << n;
    d.command("press " + button.path());
    d.run(0.1);
    EXPECT_FALSE(button.shown()) << "level " << n;
    const float at = line.project(flat(car.position()), left - 20, left + 5, off);
    EXPECT_LT(off, 0.05f) << "level " << n << ": not on the route";
    // Round free drive's loop, a little behind its start is near the loop's end; there it may
    // go further back, clear of a traffic car.
    float behind = left - at;
    if (line.loop() && behind < -line.length() / 2) behind += line.length();
    EXPECT_GE(behind, -0.01f) << "level " << n << ": put ahead of where it left the route";
    EXPECT_LE(behind, n == 20 ? 20 : 8) << "level " << n << ": " << behind << " m behind where it left the route";
    Vec2 dir;
    line.at(at, &dir);
    EXPECT_GT(glm::dot(flat(car.rotation() * Vec3(0, 0, 1)), dir), 0.999f) << "level " << n << ": not along the route";
    EXPECT_EQ(car.get<RoadGuide>()->passed(), passed) << "level " << n;
    EXPECT_EQ(car.get<CarRules>()->currentHealth, 100) << "level " << n;
    EXPECT_EQ(d.find("HUD/Healthbar2").get<Image>()->fill(), fill) << "level " << n;
    EXPECT_TRUE(d.errors.empty()) << "level " << n << ":\n" << d.faults();
  }
}

TEST(GameScene, TheSpeedReadsInMilesAnHourWhenStoredSo) {
  Drive d(10);
  d.command("set SpeedUnits int 1");
  d.run(0.1);
  EXPECT_EQ(d.find("HUD/Speedometer/Value").get<Text>()->text(), "0 mph");
  d.command("set SpeedUnits int 0");
  d.run(0.1);
  EXPECT_EQ(d.find("HUD/Speedometer/Value").get<Text>()->text(), "0 km/h");
}

// Whether the route, walked in steps of 0.25 m, comes inside the box of the trigger `o` (seen
// from above), and at which step first.
long long firstStepInside(const std::vector<Vec2>& route, const Object& o) {
  const auto* box = o.get<BoxCollider>();
  Quat inv = glm::inverse(o.rotation());
  long long step = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    Vec2 a = route[i - 1], b = route[i];
    int n = std::max(1, static_cast<int>(glm::length(b - a) / 0.25f));
    for (int k = 0; k < n; ++k, ++step) {
      Vec2 p = a + (b - a) * (static_cast<float>(k) / n);
      Vec3 local = inv * (Vec3(p.x, o.position().y, p.y) - o.position());
      if (std::abs(local.x) < box->size.x / 2 && std::abs(local.z) < box->size.z / 2) return step;
    }
  }
  return -1;
}

// The route of every level runs through its checkpoints in their order and on to its end: past
// the finish line, or into the bay, where it ends. Free drive's is a loop.
TEST(GameScene, RoutesRunThroughTheCheckpointsToTheEnd) {
  Drive d(0);
  ASSERT_TRUE(d.opened);
  auto& chain = d.controller().Checkpoints;
  for (int n = 0; n <= 20; ++n) {
    Object& level = d.level(n);
    std::vector<Vec2> route = levelRoute(level);
    ASSERT_GE(route.size(), 2u) << "level " << n;
    if (n == 20) {
      EXPECT_LT(glm::length(route.front() - route.back()), 0.01f) << "free drive's route is not a loop";
      continue;
    }
    std::vector<Object*> marks;
    for (long long i = 10; i < 59; ++i)
      if (under(chain[i], level) && isTrigger(chain[i])) marks.push_back(&chain[i]);
    level.forEach([&](Object& o) {
      if (hasScript(o, "Checkpoint1")) marks.push_back(&o);
    });
    long long last = -1;
    for (Object* m : marks) {
      long long at = firstStepInside(route, *m);
      EXPECT_GT(at, last) << "level " << n << ": the route misses " << m->path() << " or meets it out of order";
      last = std::max(last, at);
    }
    Object* end = nullptr;
    level.forEach([&](Object& o) {
      if (!end && (o.tag() == "CompleteL1" || o.name() == "Bay")) end = &o;
    });
    ASSERT_NE(end, nullptr) << "level " << n;
    if (end->name() == "Bay") {
      EXPECT_EQ(firstStepInside({route.back(), route.back()}, *end), 0) << "level " << n << ": the route ends outside the bay";
    } else {
      long long at = firstStepInside(route, *end);
      EXPECT_GT(at, last) << "level " << n << ": the route does not cross the finish after the checkpoints";
      EXPECT_EQ(firstStepInside({route.back(), route.back()}, *end), -1) << "level " << n << ": the route ends on the finish";
    }
  }
}

}  // namespace
}  // namespace kovel
