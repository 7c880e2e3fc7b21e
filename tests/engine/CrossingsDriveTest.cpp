// Lesson 23 driven recklessly on the real physics, with the runner's own lines: through the zebra
// at full throttle while a person waits at its kerb (the serious fault), then, stopped short of
// the crossing with lights, pulling away into the people crossing on red (the dangerous fault,
// which ends the level). Both are `fault` lines in the trace and rows of the report. And a
// traffic car on the same road, which gives way at the zebra as the player must.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FreeDriveRun.h"
#include "driving/Crossing.h"
#include "driving/FaultLog.h"
#include "driving/LevelState.h"
#include "driving/Pedestrian.h"
#include "driving/CarRules.h"
#include "driving/Traffic.h"
#include "platform/Physics.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

constexpr double kStep = PhysicsRun::kStep;
constexpr float kZebraAt = 70;    // m along the road of the zebra's middle
constexpr float kLightsAt = 140;  // m along the road (+Z) of the crossing with lights

// Lesson 23 headless on the window's physics, from the shipped scenes or another folder.
struct CrossingsRun : PhysicsRun {
  std::vector<std::string> trace;
  bool opened = false;

  explicit CrossingsRun(const std::string& scenesDir = std::string(KOVEL_ASSETS_DIR) + "/scenes")
      : PhysicsRun(scenesDir) {
    CarRules::atStopSign = CarRules::braked = CarRules::inHealthBox = false;
    session.world().setTrace([this](const std::string& line) { trace.push_back(line); });
    opened = session.open(sceneOfLevel(kCrossingsLevel), kCrossingsLevel);
  }
  std::vector<std::string> faultLines() const {
    std::vector<std::string> out;
    for (auto& l : trace)
      if (l.find(" fault ") != std::string::npos) out.push_back(l.substr(l.find(" fault ") + 7));
    return out;
  }
  Vec3 car() { return find("PlayerCar").position(); }
  // Someone on the crossing with lights, stepping into the car's lane (x 0 to 4) from its kerb.
  bool someoneSteppingIntoTheLane() {
    for (int k = 0; k < 6; ++k) {
      Object& p = find("Levels/Level23/Walker" + std::to_string(k));
      if (p.get<Pedestrian>()->state() == Pedestrian::State::Crossing && std::abs(p.position().z - kLightsAt) < 1 &&
          p.position().x > 4.0f && p.position().x < 4.95f)
        return true;
    }
    return false;
  }
};

TEST(CrossingsDrive, ARecklessDriverEarnsTheSeriousFaultAtTheZebraAndTheDangerousOneAtTheLights) {
  CrossingsRun run;
  ASSERT_TRUE(run.opened);
  std::string button;
  ASSERT_TRUE(run.runUntil(30, [&] { return !(button = shownEngineButton(run.session.world())).empty(); }));
  run.command("press " + button);
  run.command("drive 1 0 0");
  // Past the zebra and on, then a stop a few metres short of the crossing with lights.
  ASSERT_TRUE(run.runUntil(30, [&] { return run.car().z > 95; })) << run.car().z;
  run.command("drive 0 1 0");
  ASSERT_TRUE(run.runUntil(15, [&] { return run.find("PlayerCar").get<Body>()->velocity.z < 0.2f; }));
  run.command("drive 0.4 0 0");
  ASSERT_TRUE(run.runUntil(20, [&] { return run.car().z > kLightsAt - 10; }));
  run.command("drive 0 1 0");
  ASSERT_TRUE(run.runUntil(15, [&] { return run.find("PlayerCar").get<Body>()->velocity.z < 0.2f; }));
  // Away the moment someone steps off the kerb into the lane.
  ASSERT_TRUE(run.runUntil(40, [&] { return run.someoneSteppingIntoTheLane(); }));
  run.command("drive 1 0 0");
  ASSERT_TRUE(run.runUntil(6, [&] { return run.find("EndScreen/Failpanel").shown(); })) << run.car().z;

  const auto lines = run.faultLines();
  auto kinds = [&](const std::string& kind) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(kind + " ", 0) == 0; });
  };
  EXPECT_GE(kinds("crossing"), 1) << "no serious fault for the zebra";
  EXPECT_EQ(kinds("pedestrian"), 1);
  // The zebra's fault came first, at speed; the person was hit after it.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("crossing ", 0), 0u) << lines.front();
  const auto& faults = run.find("PlayerCar").get<FaultLog>()->faults();
  ASSERT_FALSE(faults.empty());
  EXPECT_GT(faults.front().number("speed"), 30) << "through the zebra at speed";
  EXPECT_EQ(run.find("EndScreen/Failpanel/Reason").get<Text>()->text(), "You hit a person on foot.");

  // The report names both, each with its rule.
  run.command("press EndScreen/Failpanel/Report");
  run.session.frames(1);
  std::string said, rules;
  for (int i = 0; i < 4; ++i) {
    said += run.find("ReportScreen/ReportCard/Said" + std::to_string(i)).get<Text>()->text() + "\n";
    rules += run.find("ReportScreen/ReportCard/Rule" + std::to_string(i)).get<Text>()->text() + "\n";
  }
  EXPECT_NE(said.find("Did not give way to a person at a crossing"), std::string::npos) << said;
  EXPECT_NE(said.find("Hit a person on foot"), std::string::npos) << said;
  EXPECT_NE(rules.find("Serious fault"), std::string::npos) << rules;
  EXPECT_NE(rules.find("Dangerous fault"), std::string::npos) << rules;

  // Restart plays this lesson again, in its own scene.
  run.command("press ReportScreen/ReportCard/Close");
  run.command("press EndScreen/Failpanel/Restart");
  run.session.frames(2);
  EXPECT_TRUE(std::any_of(run.trace.begin(), run.trace.end(),
                          [](const std::string& l) { return l.find(" load Kovel crossings") != std::string::npos; }));
  EXPECT_TRUE(run.find("Levels/Level23").shown());
  EXPECT_FALSE(run.find("EndScreen/Failpanel").shown());
}

// The shipped lesson with a road graph along its road (a lane each way) and one traffic car,
// written to a folder of this process's own. The player's car stands at the start.
std::string sceneWithTraffic(const std::string& test) {
  using nlohmann::json;
  const std::string dir = std::filesystem::temp_directory_path() / ("kovel-" + std::to_string(getpid()) + "-" + test);
  std::filesystem::create_directories(dir);
  std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/scenes/kovel-crossings.json");
  json doc = json::parse(in);
  json* level = nullptr;
  json car;
  for (auto& o : doc["objects"]) {
    if (o["name"] == "Levels") level = &o["children"][0];
    if (o["name"] == "PlayerCar") car = o;
  }
  // The person at the zebra sets out at once, not as the player's car comes near.
  for (auto& o : (*level)["children"])
    if (o["name"] == "Walker0") o["scripts"][0]["fields"]["startWithin"] = 0;
  const std::string root = "Levels/Level23/";
  auto lane = [&](const char* name, float x, float z0, float z1) {
    json points = json::array();
    for (int i = 0; i <= 10; ++i) points.push_back({{"name", "P" + std::to_string(i)}, {"position", {x, 0.02, z0 + (z1 - z0) * i / 10}}});
    json script = {{"type", "RoadLane"}, {"fields", {{"next", json::array()}, {"control", ""}}}};
    json o = {{"name", name}, {"children", points}};
    o["scripts"] = json::array({script});
    return o;
  };
  (*level)["children"].push_back({{"name", "RoadGraph"}, {"children", {lane("North", 2, 10, 210), lane("South", -2, 210, 10)}}});
  car["name"] = "Car0";
  car["tag"] = "Car";
  car["shown"] = false;
  car["scripts"] = {{{"type", "TrafficCar"}, {"fields", json::object()}}};
  json wheels = json::array();
  for (auto& c : car["children"])
    if (c.value("tag", "") == "Wheel") wheels.push_back(c);
  wheels.push_back({{"name", "Touch"}, {"tag", "Car"}, {"collider", {{"size", {2.4, 1.6, 4.8}}, {"trigger", true}}}});
  car["children"] = wheels;
  (*level)["children"].push_back({{"name", "Traffic"}, {"children", {car}}});
  json driver = {{"type", "Traffic"},
                 {"fields", {{"Graph", root + "RoadGraph"}, {"Cars", {root + "Traffic/Car0"}}, {"Player", "PlayerCar"}}}};
  json drivers = {{"name", "TrafficDriver"}};
  drivers["scripts"] = json::array({driver});
  (*level)["children"].push_back(drivers);
  std::ofstream(dir + "/kovel-crossings.json") << doc.dump();
  return dir;
}

TEST(CrossingsDrive, TrafficStopsForThePersonAtTheZebraAndGoesOnOnceTheyHaveCrossed) {
  const std::string dir = sceneWithTraffic("TrafficAtTheZebra");
  {
    CrossingsRun run(dir);
    ASSERT_TRUE(run.opened);
    run.session.frames(1);
    Traffic& traffic = *run.find("Levels/Level23/TrafficDriver").get<Traffic>();
    // 35 m short of the zebra, to reach it while the person is on it.
    ASSERT_TRUE(traffic.place(0, {"North"}, 25));
    Object& car = run.find("Levels/Level23/Traffic/Car0");
    const Crossing& zebra = *run.find("Levels/Level23/ZebraCrossing").get<Crossing>();
    Object& person = run.find("Levels/Level23/Walker0");
    bool stoodForThem = false;
    float nearest = 1e9f;
    ASSERT_TRUE(run.runUntil(60, [&] {
      const Vec3 p = car.position();
      const float nose = p.z + 2.1f;
      const float speed = glm::length(car.get<Body>()->velocity);
      EXPECT_FALSE(zebra.owedTheWay() && nose > kZebraAt - 1.5f && nose < kZebraAt && speed > 1)
          << "over the stripes while the way is owed, at " << nose;
      stoodForThem |= zebra.owedTheWay() && speed < 0.3f && nose < kZebraAt - 1.5f && nose > kZebraAt - 6;
      nearest = std::min(nearest, glm::length(person.position() - p));
      return p.z > kZebraAt + 15;
    })) << "the traffic car is at " << car.position().z;
    EXPECT_TRUE(stoodForThem) << "never stood at the zebra for the person";
    EXPECT_GT(nearest, 2.0f) << "m from the person";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kovel
