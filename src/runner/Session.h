#pragma once
// A headless game session driven by runner commands: the world, its services and its scenes.
// `kovel --headless` and the end-to-end tests both use it.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "driving/Autopilot.h"
#include "platform/SceneLoader.h"
#include "platform/UiPointer.h"
#include "platform/UiScreen.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"

namespace kovel {

// The physics a session's world steps, and where the driver's controls go before each frame.
// Without it the world has no physics and the car stands: contacts come only from the script.
struct SessionPhysics {
  PhysicsBackend* backend = nullptr;
  std::function<void(const DriverControls&)> drive;
};

class Session {
 public:
  // `settings` may be null for an in-memory store.
  Session(std::string scenesDir, std::unique_ptr<Settings> settings, double step, const ScriptRegistry& scripts,
          bool echoLog = false, SessionPhysics physics = {});
  ~Session();

  World& world() { return *world_; }
  HeadlessServices& services() { return services_; }
  // Sets the level number and opens the first scene. False if the scene was refused.
  bool open(const std::string& scene, std::optional<int> level);
  // Runs one runner command. False with `error` set on a line it cannot run.
  bool command(const std::string& line, std::string& error);
  // Runs commands from `in` until the end or the first bad line ("line N: ..." in `error`).
  bool runScript(std::istream& in, std::string& error);
  void frames(long long n);

 private:
  // Lays the screen out as a 1280x720 window shows it; true if a click at the centre of the
  // object reaches it, else `error` names what is in the way.
  bool reach(const Object& o, std::string& error);
  static constexpr int kScreenWidth = 1280, kScreenHeight = 720;
  static constexpr long long kRunnerPointer = 1;
  static constexpr const char* kBrakeButton = "DriveCanvas/ControllerButtons/Brake";
  static constexpr const char* kWayBackButton = "DriveCanvas/ControllerButtons/BackToRoad";

  HeadlessServices services_;
  UiScreen screen_;
  UiPointer pointer_;
  FolderSceneLibrary scenes_;
  std::unique_ptr<World> world_;
  Ticks step_;
  bool pointerHeld_ = false;
  // The driver's controls each frame: the autopilot's while it is on, else the last `drive`
  // line's.
  void driveCar();
  SessionPhysics physics_;
  DriverControls held_;
  std::unique_ptr<Autopilot> autopilot_;
};

// `kovel --headless`: returns the process exit status. `physics` is what `--physics` named.
int runHeadless(const struct Options& options, SessionPhysics physics = {});

}  // namespace kovel
