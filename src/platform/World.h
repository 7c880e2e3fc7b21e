#pragma once
// The running world: the frame loop, the clocks, the scene and the objects kept across loads,
// and the services the scripts reach through their objects.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/SceneFault.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/Vehicle.h"

namespace kovel {

class Script;
class ScriptRegistry;
class Sound;

// Where scenes come from: a scene by name, or the one line that says why it cannot be had.
class SceneLibrary {
 public:
  virtual ~SceneLibrary() = default;
  // Builds the named scene's objects for `world` without starting anything.
  virtual std::unique_ptr<Scene> build(World& world, const std::string& name, std::string& error) = 0;
};

struct Services {
  Settings* settings = nullptr;
  AudioOutput* audio = nullptr;
  AdService* ads = nullptr;
  Analytics* analytics = nullptr;
  Device* device = nullptr;
  PhysicsBackend* physics = nullptr;
  LogSink* log = nullptr;
};

// Receives each trace line "REAL GAME FRAME EVENT ARGS". May be called from a worker thread.
using TraceSink = std::function<void(const std::string& line)>;

class World {
 public:
  World(Services services, SceneLibrary& scenes);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // One frame of `realDt` real time. The order of a frame:
  //  1. apply the scene load requested last in the previous frame, if any;
  //  2. start-up of every script that has become active and not yet started;
  //  3. the physics steps due at the fixed step, in game time (none while the time scale is 0):
  //     each runs the physics-step rules, steps the physics, then reports trigger entries,
  //     trigger exits and collisions, per pair, in a stable order;
  //  4. per-frame rules;
  //  5. resume the timed sequences whose waits have passed, oldest first;
  //  6. after-all-others rules;
  //  7. draw (the caller's, after frame() returns; skipped headless);
  //  8. end of frame: remove the objects whose removal was requested.
  // Step 7 sits outside so that the renderer reads a settled world; step 8 runs before it,
  // which no script can observe.
  void frame(Ticks realDt);

  // Clocks.
  Ticks realTime() const { return realTime_; }
  Ticks gameTime() const { return gameTime_; }
  std::uint64_t frameNumber() const { return frame_; }
  // This frame's game time in seconds (scaled by the time scale).
  double frameTime() const { return ticksToSeconds(scaledFrame_); }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double s);
  Ticks fixedStep() const { return fixedStep_; }
  void setFixedStep(Ticks t) { fixedStep_ = t; }
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float v);

  // Scenes. A request takes effect at the start of the next frame; the last request wins.
  void loadScene(const std::string& name);
  // Opens a scene now, before the first frame. False, with the error logged, if it fails.
  bool openScene(const std::string& name);
  const Scene* scene() const { return scene_.get(); }
  const std::vector<std::unique_ptr<Object>>& keptObjects() const { return kept_; }
  // By path from the scene root; kept objects are found too.
  Object* find(const std::string& path) const;
  // Shown objects with the tag, in the current scene and among the kept ones.
  Object* findWithTag(const std::string& tag) const;
  std::vector<Object*> findAllWithTag(const std::string& tag) const;
  Object* objectById(ObjectId id) const;
  // Each object's id, and each change of an object's placement's stamp: counted per world, never
  // repeated in it.
  ObjectId newObjectId() { return ++lastObjectId_; }
  std::uint64_t newPoseStamp() { return ++lastPoseStamp_; }
  template <class F>
  void forEachRoot(F&& f) const {
    for (auto& o : kept_) f(*o);
    if (scene_)
      for (auto& o : scene_->roots) f(*o);
  }

  // Services.
  Settings& settings() { return *services_.settings; }
  bool hasSettings() const { return services_.settings != nullptr; }
  const Settings& settings() const { return *services_.settings; }
  AdService& ads() { return *services_.ads; }
  Analytics& analytics() { return *services_.analytics; }
  AudioOutput& audio() { return *services_.audio; }
  PhysicsBackend& physics() { return *services_.physics; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  // Which inputs trigger which actions; the game loads the player's changes at start.
  Bindings& bindings() { return bindings_; }
  const Bindings& bindings() const { return bindings_; }
  // Where a mapped gamepad's line goes (the window's: SDL and the mapping file); null headless.
  PadMappings* padMappings() const { return padMappings_; }
  void setPadMappings(PadMappings* m) { padMappings_ = m; }
  void requestAd(AdOp op);
  void vibrate();
  // The screen as next drawn, kept as a picture in the player's data folder (Device::savePicture):
  // its path, or "" where none can be written. Traced as "picture NAME".
  std::string savePicture(const std::string& name);
  // http and https, and file: addresses of the pages in pagesFolder(), handed over as one
  // argument; anything else is refused with an error. False when refused, or when the device
  // could start nothing to show it (said in a log line, not an error).
  bool openLink(const std::string& url);
  // The folder of the pages the game ships (assets/pages); empty: none.
  void setPagesFolder(std::string folder) { pagesFolder_ = std::move(folder); }
  const std::string& pagesFolder() const { return pagesFolder_; }
  void quit();
  bool quitRequested() const { return quitRequested_; }
  // Logs an analytics event (traced). Safe from a worker thread, like debug() and error().
  void logAnalyticsEvent(const std::string& name);
  void debug(const std::string& text);
  void error(const std::string& text);
  ControlScheme controlScheme() const { return scheme_; }
  void setControlScheme(ControlScheme s);

  Scheduler& scheduler() { return scheduler_; }

  // Contacts injected from outside the physics (the headless runner): delivered with the
  // physics' own at the next physics step.
  void queueContact(ContactKind kind, Object& a, Object& b);

  // Trace of every observable effect.
  void setTrace(TraceSink sink) { trace_ = std::move(sink); }
  bool tracing() const { return static_cast<bool>(trace_); }
  void emit(const std::string& event, const std::string& args = "");

  // Runs a script call, ending only it on a scene fault (one error line naming the script).
  template <class F>
  void guarded(Script& s, F&& f);

  // Internal: kept in step with objects' lives and visibility.
  void registerObject(Object& o);
  void unregisterObject(Object& o);
  void objectVisibilityChanged(Object& o, bool wasShown);
  void requestRemoval(Object& o);
  void requestKeep(Object& root);

 private:
  void applySceneLoad();
  void installScene(std::unique_ptr<Scene> scene);
  void awaken(Object& o);  // awake() of the shown scripts not yet awoken
  void startUpPass();
  void physicsSteps();
  void deliver(const Contact& c);
  void flushRemovals();
  void endScripts(Object& o);
  void applyKeepRequests();
  void reportFault(Script& s, const std::string& what);

  Services services_;
  SceneLibrary& scenes_;
  Scheduler scheduler_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<Object>> kept_;
  std::unordered_map<ObjectId, Object*> objects_;
  ObjectId lastObjectId_ = 0;
  std::uint64_t lastPoseStamp_ = 0;
  std::vector<ObjectId> removals_;
  std::vector<Object*> keepRequests_;
  std::optional<std::string> pendingLoad_;
  std::vector<Contact> injected_;
  std::vector<Contact> contacts_;
  Input input_;
  Bindings bindings_;
  PadMappings* padMappings_ = nullptr;
  ControlScheme scheme_ = ControlScheme::TouchButtons;

  Ticks realTime_ = 0, gameTime_ = 0, scaledFrame_ = 0;
  Ticks fixedStep_ = secondsToTicks(1.0 / 60.0);
  Ticks stepCarry_ = 0;
  std::uint64_t frame_ = 0;
  double timeScale_ = 1;
  float listenerVolume_ = 1;
  bool quitRequested_ = false;
  std::string pagesFolder_;

  TraceSink trace_;
  std::mutex traceMutex_;
  // Published for lines written from worker threads.
  std::atomic<Ticks> publishedReal_{0}, publishedGame_{0};
  std::atomic<std::uint64_t> publishedFrame_{0};
};

template <class F>
void World::guarded(Script& s, F&& f) {
  try {
    f();
  } catch (const SceneFault& e) {
    reportFault(s, e.what());
  }
}

}  // namespace kovel
