#pragma once
// A headless game session driven by runner commands: the game's session (its world, scenes, input
// path and frame) with headless services, laid out as a 1280x720 window shows it, nothing drawn.
// `kovel --headless` and the end-to-end tests both use it.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "driving/DriveControl.h"
#include "game/GameSession.h"
#include "platform/SceneLoader.h"
#include "platform/UiScreen.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"

namespace kovel {

// The physics a session's world steps, and where the driver's controls go before each frame.
// Without it the world has no physics and the car stands: contacts come only from the script.
// `car` and `clearWay`, where given, are the car's reading for the keys' steering and the
// cameras' view of the solids, as the window has them.
struct SessionPhysics {
  SessionPhysics() = default;
  SessionPhysics(PhysicsBackend* backend, std::function<void(const DriverControls&)> drive,
                 std::function<CarReading()> car = {}, ClearWay clearWay = {})
      : backend(backend), drive(std::move(drive)), car(std::move(car)), clearWay(std::move(clearWay)) {}
  PhysicsBackend* backend = nullptr;
  std::function<void(const DriverControls&)> drive;
  std::function<CarReading()> car;
  ClearWay clearWay;
};

class Session {
 public:
  // `settings` may be null for an in-memory store.
  Session(std::string scenesDir, std::unique_ptr<Settings> settings, double step, const ScriptRegistry& scripts,
          bool echoLog = false, SessionPhysics physics = {});
  ~Session();

  World& world() { return game_->world(); }
  GameSession& game() { return *game_; }
  HeadlessServices& services() { return services_; }
  // Sets the level number and opens the first scene. False if the scene was refused.
  bool open(const std::string& scene, std::optional<int> level);
  // Runs one runner command. False with `error` set on a line it cannot run.
  bool command(const std::string& line, std::string& error);
  // Runs commands from `in` until the end or the first bad line ("line N: ..." in `error`).
  bool runScript(std::istream& in, std::string& error);
  void frames(long long n);

  static constexpr int kScreenWidth = 1280, kScreenHeight = 720;

 private:
  using Words = std::vector<std::string>;
  // One step per kind of line.
  bool runFrames(const Words& w, std::string& error);
  bool press(const Words& w, std::string& error);
  bool slide(const Words& w, std::string& error);
  bool type(const Words& w, const std::string& line, std::string& error);
  bool call(const Words& w, std::string& error);
  bool contact(const Words& w, std::string& error);
  bool pointer(const Words& w, std::string& error);
  bool drive(const Words& w, const std::string& line, std::string& error);
  bool autopilot(const Words& w, std::string& error);
  bool set(const Words& w, const std::string& line, std::string& error);
  bool button(const Words& w, std::string& error);
  bool axis(const Words& w, std::string& error);
  bool touch(const Words& w, std::string& error);

  Object* object(const std::string& path, std::string& error);
  // True if a click at the centre of the object reaches it on the screen as now laid out, else
  // `error` names what is in the way.
  bool reach(const Object& o, std::string& error);
  // A pointer event at a canvas point (reference pixels, y up), run at once.
  void pointerAt(PointerEvent::Kind kind, long long id, Vec2 canvasPoint, Vec2 delta = {});

  HeadlessServices services_;
  FolderSceneLibrary scenes_;
  std::unique_ptr<GameSession> game_;
  Ticks step_;
  SessionPhysics physics_;
  bool pointerHeld_ = false;  // `pointer down`: held with no place
  Vec2 touchAt_{0.0f};        // the last `touch` point, canvas pixels
};

// `kovel --headless`: returns the process exit status. `physics` is what `--physics` named.
int runHeadless(const struct Options& options, SessionPhysics physics = {});

}  // namespace kovel
