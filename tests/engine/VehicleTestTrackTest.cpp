// The test track as the game loads it: full throttle, the brake, and the first gate.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/BulletPhysics.h"
#include "platform/SceneLoader.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"
#include "game/GameScripts.h"

namespace kovel {
namespace {

// The real physics, with every contact it reports written down by object name.
struct RecordingPhysics : PhysicsBackend {
  BulletPhysics real;
  World* world = nullptr;
  std::vector<std::string> contacts;
  void sceneChanged(World& w) override { real.sceneChanged(w); }
  void objectGone(ObjectId id) override { real.objectGone(id); }
  void branchShown(Object& o, bool shown) override { real.branchShown(o, shown); }
  void step(World& w, Ticks dt, std::vector<Contact>& out) override {
    // `out` may already hold contacts when the step begins, so only those this step appends are
    // written down: with two there and one added, just index 2.
    std::size_t from = out.size();
    real.step(w, dt, out);
    for (std::size_t i = from; i < out.size(); ++i) {
      const char* kind = out[i].kind == ContactKind::Enter ? "enter" : out[i].kind == ContactKind::Exit ? "exit" : "collide";
      contacts.push_back(w.objectById(out[i].a)->name() + " " + kind + " " + w.objectById(out[i].b)->name());
    }
  }
};

TEST(VehicleTestTrack, FullThrottleBrakeAndOneGate) {
  const std::string folder = std::string(KOVEL_ASSETS_DIR) + "/scenes";
  if (!std::filesystem::exists(folder + "/test-track.json")) GTEST_SKIP() << "no test track yet";
  FolderSceneLibrary scenes(folder, gameScripts());
  HeadlessServices services;
  RecordingPhysics physics;
  Services s = services.services();
  // Set before the World is built from `s`, so that its physics steps go through the recorder.
  s.physics = &physics;
  World world(s, scenes);
  ASSERT_TRUE(world.openScene("test-track")) << (services.log.lines().empty() ? "" : services.log.lines().back());
  auto frames = [&](double seconds) {
    // Adding 0.5 rounds to the nearest frame: 3 s gives 180.5, cut to 180, and a product a hair
    // under 180 would still give 180.
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.frame(secondsToTicks(1.0 / 60.0));
  };
  auto drive = [&](float throttle, float brake, double seconds) {
    DriveInput in;
    in.throttle = throttle;
    in.brake = brake;
    physics.real.setDriveInput(in);
    frames(seconds);
  };
  Object& car = *world.find("Car");
  frames(1);  // onto its wheels
  ASSERT_TRUE(physics.real.carState().present);
  ASSERT_EQ(physics.real.carId(), car.id());
  // Taken once the car has settled, so the drop onto its wheels doesn't count as distance.
  const Vec3 start = car.position();
  const Vec3 forward = car.rotation() * Vec3(0, 0, 1);

  drive(1, 0, 3);
  // Only movement along the starting heading counts: a shift of (1, 0, 20) with forward (0, 0, 1)
  // gives 20.
  float distance = glm::dot(car.position() - start, forward);
  EXPECT_GT(distance, 10.0f);
  EXPECT_LT(distance, 40.0f);
  drive(0, 1, 3);
  EXPECT_LT(std::abs(physics.real.carState().speed), 0.1f) << "the brake stops it";
  drive(0, 0, 1);
  // The y of the car's up vector is the cosine of its tilt, so 0.99 allows about 8 degrees.
  EXPECT_GT((car.rotation() * Vec3(0, 1, 0)).y, 0.99f);

  std::vector<std::string> ofCar;
  for (auto& c : physics.contacts)
    if (c.rfind("Car ", 0) == 0 || c.find(" Car") != std::string::npos) ofCar.push_back(c);
  // The whole list is compared, so a second gate, a repeated enter or any "collide" with the car
  // fails too.
  EXPECT_EQ(ofCar, (std::vector<std::string>{"Gate1 enter Car", "Gate1 exit Car"}))
      << "the car passed the first gate (it stopped " << car.position().z << " along the road)";
  for (auto& line : services.log.lines()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace kovel
