#pragma once
// A headless game session driven by runner commands: the world, its services and its scenes.
// `kovel --headless` and the end-to-end tests both use it.
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/SceneLoader.h"
#include "platform/UiPointer.h"
#include "platform/UiScreen.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"

namespace kovel {

class Session {
 public:
  // `settings` may be null for an in-memory store.
  Session(std::string scenesDir, std::unique_ptr<Settings> settings, double step, const ScriptRegistry& scripts,
          bool echoLog = false);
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

  HeadlessServices services_;
  UiScreen screen_;
  UiPointer pointer_;
  FolderSceneLibrary scenes_;
  std::unique_ptr<World> world_;
  Ticks step_;
  bool pointerHeld_ = false;
};

// `kovel --headless`: returns the process exit status.
int runHeadless(const struct Options& options);

}  // namespace kovel
