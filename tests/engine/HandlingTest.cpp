// How the game's car handles on the real physics: the shipped car (as the scenes carry it) on a
// long flat road, measured the way a driver would feel it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/PhysicsScene.h"
#include "platform/Vehicle.h"

namespace kovel {
namespace {

constexpr float kmh(float v) { return v / 3.6f; }

// The player's car of the test track, as the scene generator writes it for every level.
nlohmann::json shippedCar() {
  std::ifstream in(std::string(KOVEL_ASSETS_DIR) + "/scenes/test-track.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& o : scene["objects"])
    if (o["name"] == "Car") return o;
  throw std::runtime_error("the test track has no Car");
}

// A flat road 3 km long along +Z and 1 km wide, and the car on it at the start, facing along it.
std::string roadScene() {
  nlohmann::json car = shippedCar();
  car["position"] = {0, car["position"][1], 0};
  car["rotation"] = {0, 0, 0};
  car.erase("scripts");
  nlohmann::json floor = {{"name", "Road"}, {"position", {0, -0.5, 1400}}, {"collider", {{"size", {1000, 1, 3000}}}}};
  return nlohmann::json{{"objects", {floor, car}}}.dump();
}

struct Handling {
  test::PhysicsScene s;
  float heading = 0;  // degrees turned, positive right, kept across whole turns
  Vec3 lastForward{0, 0, 1};

  Handling() {
    if (!s.open(roadScene())) throw std::runtime_error("the road scene does not open");
    s.seconds(1);  // onto its wheels
  }
  Object& car() { return s.at("Car"); }
  float speed() { return s.physics.carState().speed; }
  float wheels() { return s.physics.carState().steer; }
  // One step with this input; keeps the heading.
  void step(float throttle, float brake, float steer) {
    DriveInput in;
    in.throttle = throttle;
    in.brake = brake;
    in.steer = steer;
    s.physics.setDriveInput(in);
    s.frames(1);
    Vec3 f = car().rotation() * Vec3(0, 0, 1);
    float turned = std::atan2(lastForward.z * f.x - lastForward.x * f.z, lastForward.x * f.x + lastForward.z * f.z);
    heading += glm::degrees(turned);
    lastForward = f;
  }
  // A driver's foot keeping `target` m/s, for `seconds`, steering as `steer` says.
  void cruise(float target, double seconds, const std::function<float()>& steer = [] { return 0.0f; }) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
      float throttle = std::clamp((target - speed()) * 3.0f, 0.0f, 1.0f);
      step(throttle, 0, steer());
    }
  }
  // Full throttle up to `target` m/s, then held there for a second to settle.
  void reach(float target) {
    for (int i = 0; i < 60 * 30 && speed() < target; ++i) step(1, 0, 0);
    cruise(target, 1);
  }
  // Seconds of `steerInput` held at `v` m/s until the front wheels stop turning (within 0.1
  // degree).
  float secondsToSettle(float v, float steerInput) {
    std::vector<float> angles;
    cruise(v, 2, [&] {
      angles.push_back(wheels());
      return steerInput;
    });
    float final = angles.back();
    for (std::size_t i = 0; i < angles.size(); ++i)
      if (std::fabs(angles[i] - final) < glm::radians(0.1f)) return float(i) / 60;
    return 99;
  }
};

// Each row measures one thing a driver feels, at the speed the row names.
TEST(Handling, FeelsRightOnTheRealPhysics) {
  struct Row {
    const char* what;
    const char* unit;
    float (*measure)(Handling&);
    float lo, hi;
  };
  const Row rows[] = {
      {"heading change over 10 s at 50 km/h, no steering", "degrees",
       [](Handling& h) {
         h.reach(kmh(50));
         float from = h.heading;
         h.cruise(kmh(50), 10);
         return std::fabs(h.heading - from);
       },
       0, 0.5f},
      {"heading change coasting from 50 km/h to rest, no input", "degrees",
       [](Handling& h) {
         h.reach(kmh(50));
         float from = h.heading;
         for (int i = 0; i < 60 * 20; ++i) h.step(0, 0, 0);
         return std::fabs(h.heading - from);
       },
       0, 0.5f},
      {"time to full lock at 10 km/h", "s",
       [](Handling& h) {
         h.reach(kmh(10));
         return h.secondsToSettle(kmh(10), 1);
       },
       0.3f, 0.5f},
      {"lock at 50 km/h against the lock at 10 km/h", "",
       [](Handling& h) {
         h.reach(kmh(10));
         h.cruise(kmh(10), 1, [] { return 1.0f; });
         float slow = h.wheels();
         h.cruise(kmh(10), 1);
         h.reach(kmh(50));
         h.cruise(kmh(50), 1, [] { return 1.0f; });
         return h.wheels() / slow;
       },
       0.25f, 0.6f},
      {"back to centre after letting go of full lock at 50 km/h", "s",
       [](Handling& h) {
         h.reach(kmh(50));
         h.cruise(kmh(50), 0.6, [] { return -1.0f; });
         float t = h.secondsToSettle(kmh(50), 0);
         return std::fabs(h.wheels()) < 1e-4f ? t : 99;
       },
       0.1f, 0.5f},
      {"0 to 50 km/h at full throttle", "s",
       [](Handling& h) {
         int frames = 0;
         while (h.speed() < kmh(50) && frames < 60 * 30) h.step(1, 0, 0), ++frames;
         return frames / 60.0f;
       },
       4, 5},
      {"speed after 30 s at full throttle, against the car's top speed", "",
       [](Handling& h) {
         for (int i = 0; i < 60 * 30; ++i) h.step(1, 0, 0);
         return h.speed() / h.car().get<CarController>()->topSpeed;
       },
       0.97f, 1.01f},
      {"coasting from 50 km/h to rest", "s",
       [](Handling& h) {
         h.reach(kmh(50));
         int frames = 0;
         while (h.speed() > 0.05f && frames < 60 * 60) h.step(0, 0, 0), ++frames;
         return frames / 60.0f;
       },
       8, 12.5f},
      {"braking distance from 50 km/h", "m",
       [](Handling& h) {
         h.reach(kmh(50));
         Vec3 from = h.car().position();
         for (int i = 0; i < 60 * 10 && h.speed() > 0.05f; ++i) h.step(0, 1, 0);
         return glm::distance(from, h.car().position());
       },
       5, 15},
      {"turn from full steer held for 1 s at 30 km/h, to running straight", "degrees",
       [](Handling& h) {
         h.reach(kmh(30));
         float from = h.heading;
         h.cruise(kmh(30), 1, [] { return 1.0f; });
         h.cruise(kmh(30), 2);
         return h.heading - from;
       },
       55, 95},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Handling h;
    float v = row.measure(h);
    std::printf("  %-72s %7.2f %s\n", row.what, v, row.unit);
    EXPECT_GE(v, row.lo) << row.unit;
    EXPECT_LE(v, row.hi) << row.unit;
    EXPECT_GT((h.car().rotation() * Vec3(0, 1, 0)).y, 0.98f) << "on its wheels";
  }
}

}  // namespace
}  // namespace kovel
