/*
 * Runs the world frame by frame: it advances the clocks, swaps scenes, calls the scripts' rules,
 * steps the physics and passes requests to the services. Changes that would disturb a walk under
 * way are queued: loadScene() requests for the start of the next frame, injected contacts for the
 * next physics step, keeps and removals for flushRemovals(). Contacts and removals are queued as
 * ids and looked up in objects_ when used, so an object already gone is passed over. The rules run
 * through guarded(), which turns a SceneFault into one logged error.
 */
#include "platform/World.h"

#include <algorithm>

#include "platform/FrameSteps.h"
#include "platform/Format.h"
#include "platform/LinkAddress.h"
#include "platform/Script.h"
#include "platform/Sound.h"

namespace kovel {

namespace {
// At the default fixed step of 1/60 s, eight steps cover about 0.13 s of game time.
constexpr int kMaxPhysicsStepsPerFrame = 8;
constexpr ComponentKinds kScriptKind = kComponentKind<Script>;
constexpr ComponentKinds kSoundKind = kComponentKind<Sound>;

// An object whose box volumes are all switched off touches nothing. The physics drops such
// objects itself; this keeps contacts injected from outside (the runner's) in step with it.
bool volumesOff(const Object& o) {
  // An object with no box at all is not "off": it returns false here, so contacts injected for it
  // are still delivered.
  if (!(o.componentKinds() & kComponentKind<BoxCollider>)) return false;
  for (auto& c : o.components())
    if (auto* box = componentAs<const BoxCollider>(c.get()))
      if (box->enabled()) return false;
  // Reached when boxes exist and none is enabled; a single enabled box is enough to keep the
  // object touchable.
  return true;
}

// Each script on the object, in the order of its components.
template <class F>
void forEachScriptOn(Object& o, F&& f) {
  if (!(o.componentKinds() & kScriptKind)) return;
  for (auto& c : o.components())
    if (c->kinds() & kScriptKind) f(*static_cast<Script*>(c.get()));
}

// The objects of the tree under `o` that have scripts or sounds at or below them, passing over
// hidden branches whole.
template <class F>
void forEachShownObject(Object& o, F&& f) {
  // The count covers the whole branch, so zero lets a large tree without scripts or sounds be
  // skipped without visiting it. A hidden object also hides what is below it, so its children need
  // no look.
  if (!o.shownSelf() || o.scriptsAndSoundsBelow() == 0) return;
  f(o);
  // Walks by index and asks for the count again each time, so a child appended by `f` does not
  // break the loop.
  for (std::size_t i = 0; i < o.childCount(); ++i) forEachShownObject(*o.children()[i], f);
}

template <class F>
void forEachShownScript(Object& o, F&& f) {
  forEachShownObject(o, [&](Object& x) {
    forEachScriptOn(x, [&](Script& s) {
      // Asked just before the call, so a script switched off by an earlier one in the same walk is
      // passed over.
      if (s.enabled()) f(s);
    });
  });
}

// Each script in the branch, hidden or shown.
template <class F>
void forEachScriptBelow(Object& o, F&& f) {
  // Unlike the shown walk this does not stop at hidden objects: sequences must be stopped in a
  // branch that has just been hidden or is about to go.
  if (o.scriptsAndSoundsBelow() == 0) return;
  forEachScriptOn(o, f);
  for (std::size_t i = 0; i < o.childCount(); ++i) forEachScriptBelow(*o.children()[i], f);
}
}  // namespace

World::World(Services services, SceneLibrary& scenes) : services_(services), scenes_(scenes) {
  // These callbacks hold `this`. The settings come from outside and can outlive the world, so the
  // destructor has to take its two callbacks back.
  scheduler_.setFaultReporter([this](Script& s, const std::string& what) { reportFault(s, what); });
  if (services_.settings) services_.settings->setErrorReporter([this](const std::string& e) { error(e); });
  if (services_.settings)
    services_.settings->setObserver(
        [this](const std::string& key, const SettingValue& v) { emit("setting", key + " " + formatSetting(v)); });
}

World::~World() {
  // Sequences are stopped everywhere first, while each object they might refer to still exists.
  auto end = [this](Object& o) { endScripts(o); };
  for (auto& o : kept_) end(*o);
  if (scene_)
    for (auto& o : scene_->roots) end(*o);
  // Members are destroyed in reverse order of declaration, which would take objects_ before scene_
  // and kept_. Dropping the objects here lets them go while the id table still stands.
  scene_.reset();
  kept_.clear();
  if (services_.settings) {
    services_.settings->setObserver(nullptr);
    services_.settings->setErrorReporter(nullptr);
  }
}

void World::emit(const std::string& event, const std::string& args) {
  // Without a sink nothing is formatted, so calls to emit() cost little when no trace is wanted.
  if (!trace_) return;
  // Worker threads may write lines too, so the clocks are read from the atomic copies and not from
  // realTime_, gameTime_ and frame_, which belong to the frame loop.
  std::string line = formatSeconds(ticksToSeconds(publishedReal_.load())) + " " +
                     formatSeconds(ticksToSeconds(publishedGame_.load())) + " " +
                     std::to_string(publishedFrame_.load()) + " " + event;
  if (!args.empty()) line += " " + args;
  std::lock_guard<std::mutex> lock(traceMutex_);
  trace_(line);
}

// ---- the frame ----

void World::frame(Ticks realDt) {
  ++frame_;
  // Real time advances by the full `realDt`, game time by the scaled part: 20 ms at a scale of 0.5
  // adds 20 ms and 10 ms. The scale is read once here, so a script that changes it affects the
  // next frame's length, not this one's.
  scaledFrame_ = scaleTicks(realDt, timeScale_);
  realTime_ += realDt;
  gameTime_ += scaledFrame_;
  // Published before any step runs, so lines traced during the frame carry its own times and
  // number.
  publishedReal_ = realTime_;
  publishedGame_ = gameTime_;
  publishedFrame_ = frame_;
  scheduler_.setClock(gameTime_, frame_);
  if (services_.settings) services_.settings->poll();  // what the store's writer has landed

  applySceneLoad();                                                          // 1
  startUpPass();                                                             // 2
  physicsSteps();                                                            // 3
  forEachRoot([this](Object& o) {                                            // 4
    forEachShownScript(o, [this](Script& s) {
      // A script shown or enabled after this frame's start-up pass has not started yet; it waits
      // for the next frame's pass before its first update.
      if (s.started()) guarded(s, [&] { s.update(); });
    });
  });
  scheduler_.resumeDue();                                                    // 5
  forEachRoot([this](Object& o) {                                            // 6
    forEachShownScript(o, [this](Script& s) {
      if (s.started()) guarded(s, [&] { s.lateUpdate(); });
    });
  });
  flushRemovals();                                                           // 8
  // Comes last, so every step of the frame has seen the same frame's input.
  input_.endFrame();
}

void World::startUpPass() {
  forEachRoot([this](Object& root) {
    forEachShownObject(root, [this](Object& o) {
      // Shown again: a start earlier in this pass may have hidden a parent.
      if (!o.shown() || o.removalRequested()) return;
      // The walk also visits objects that merely have scripts or sounds below them.
      if (!(o.componentKinds() & (kScriptKind | kSoundKind))) return;
      for (auto& c : o.components()) {
        if (c->kinds() & kScriptKind) {
          auto* s = static_cast<Script*>(c.get());
          if (s->enabled() && !s->started_) {
            // Set before the call, so a start() that ends in a fault is not tried again; the
            // script counts as started and gets its updates from then on.
            s->started_ = true;
            guarded(*s, [&] { s->start(); });
          }
        } else if (c->kinds() & kSoundKind) {
          auto* snd = static_cast<Sound*>(c.get());
          if (snd->playOnStart) {
            // The flag is used up here, so later passes do not play the sound again.
            snd->playOnStart = false;
            snd->play();
          }
        }
      }
    });
  });
}

void World::physicsSteps() {
  FrameSteps due = physicsStepsDue(stepCarry_, scaledFrame_, fixedStep_, kMaxPhysicsStepsPerFrame);
  // Game time that did not go into steps is handed back on the next frame.
  stepCarry_ = due.remainder;
  for (int i = 0; i < due.steps; ++i) {
    forEachRoot([this](Object& o) {
      forEachShownScript(o, [this](Script& s) {
        if (s.started()) guarded(s, [&] { s.fixedUpdate(); });
      });
    });
    // The physics reports into this list afresh at each step; contacts of the step before must not
    // be delivered twice.
    contacts_.clear();
    if (services_.physics) services_.physics->step(*this, fixedStep_, contacts_);
    // Injected contacts go after the physics' own, in the order they were injected.
    contacts_.insert(contacts_.end(), injected_.begin(), injected_.end());
    // Emptied before delivery, so a contact queued by a handler below stays for the next step.
    // Handlers add to injected_, not to contacts_, which keeps the loop over contacts_ valid.
    injected_.clear();
    for (const Contact& c : contacts_) deliver(c);
  }
}

void World::deliver(const Contact& c) {
  Object* a = objectById(c.a);
  Object* b = objectById(c.b);
  if (!a || !b || volumesOff(*a) || volumesOff(*b)) return;
  auto tell = [&](Object& self, Object& other) {
    // Checked anew for each side: if the handler on `a` asks for the removal of either object, or
    // hides one, `b` is not told of the contact.
    if (!self.shown() || !other.shown() || self.removalRequested() || other.removalRequested()) return;
    // By index with the size read each time, since a handler may add components to its own object.
    for (std::size_t i = 0; i < self.components().size(); ++i) {
      Component* comp = self.components()[i].get();
      if (!(comp->kinds() & kScriptKind)) continue;
      auto* s = static_cast<Script*>(comp);
      if (!s->enabled() || !self.shown()) continue;
      guarded(*s, [&] {
        switch (c.kind) {
          case ContactKind::Enter: s->onTriggerEnter(other); break;
          case ContactKind::Exit: s->onTriggerExit(other); break;
          case ContactKind::Collision: s->onCollision(other); break;
        }
      });
    }
  };
  tell(*a, *b);
  tell(*b, *a);
}

// Keeps ids, not references: either object may be gone before the next physics step, and deliver()
// then drops the contact.
void World::queueContact(ContactKind kind, Object& a, Object& b) { injected_.push_back({kind, a.id(), b.id()}); }

// ---- scenes ----

void World::loadScene(const std::string& name) {
  emit("load", name);
  // Overwrites an earlier request, though each request has already been traced.
  pendingLoad_ = name;
}

bool World::openScene(const std::string& name) {
  std::string err;
  // Built in full before the running scene is touched, so a failed build changes nothing.
  auto s = scenes_.build(*this, name, err);
  if (!s) {
    error(err);
    return false;
  }
  installScene(std::move(s));
  return true;
}

void World::applySceneLoad() {
  if (!pendingLoad_) return;
  std::string name = std::move(*pendingLoad_);
  // Cleared before the new scene is installed: a loadScene() called from an awake() in it is a new
  // request and must survive until the next frame.
  pendingLoad_.reset();
  std::string err;
  auto next = scenes_.build(*this, name, err);
  if (!next) {
    error(err);  // the scene that is running goes on
    return;
  }
  installScene(std::move(next));
}

void World::installScene(std::unique_ptr<Scene> next) {
  if (scene_) {
    // Must come before the sequences are stopped: roots moved to kept_ are no longer among the
    // scene's, so theirs go on running.
    applyKeepRequests();
    for (auto& o : scene_->roots) endScripts(*o);
    scene_.reset();  // removals pending in it are void: their ids are gone
  }
  scene_ = std::move(next);
  input_.capturing = false;  // a panel that waited for a press went with its scene
  // Told once the old objects are gone and the new ones stand, and before any awake() can run.
  if (services_.physics) services_.physics->sceneChanged(*this);
  // Awake every shown object of the new scene before any start-up.
  for (std::size_t i = 0; i < scene_->roots.size(); ++i) awaken(*scene_->roots[i]);
}

void World::awaken(Object& o) {
  forEachShownObject(o, [this](Object& x) {
    forEachScriptOn(x, [this](Script& s) {
      if (!s.awoken_) {
        // Marked first, so hiding and showing the object from inside awake() does not run it
        // again. Disabled scripts are awoken too; start() is what waits for them to be enabled.
        s.awoken_ = true;
        guarded(s, [&] { s.awake(); });
      }
    });
  });
}

Object* World::find(const std::string& path) const {
  // On equal paths the current scene wins. The tag searches go the other way, since forEachRoot()
  // visits the kept objects first.
  if (scene_)
    if (Object* o = findByPath(scene_->roots, path)) return o;
  return findByPath(kept_, path);
}

std::vector<Object*> World::findAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  forEachRoot([&](Object& root) {
    root.forEach([&](Object& o) {
      if (o.tag() == tag && o.shown()) out.push_back(&o);
    });
  });
  return out;
}

Object* World::findWithTag(const std::string& tag) const {
  auto all = findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

Object* World::objectById(ObjectId id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second;
}

// ---- objects' lives ----

bool objectAlive(const World& world, ObjectId id) { return id != 0 && world.objectById(id) != nullptr; }

// The table does not own the objects; scene_, kept_ and the parents do.
void World::registerObject(Object& o) { objects_[o.id()] = &o; }
void World::unregisterObject(Object& o) { objects_.erase(o.id()); }

void World::objectVisibilityChanged(Object& o, bool wasShown) {
  bool now = o.shown();
  // An object switched on under a hidden parent, for example, is as hidden as before, so nothing
  // follows.
  if (wasShown == now) return;
  // The branch is hidden by now, so the walk over shown objects would find nothing here.
  if (!now) forEachScriptBelow(o, [](Script& s) { s.stopAllSequences(); });
  // The physics hears of it before awaken(), so an awake() runs after its branch has been
  // announced.
  if (services_.physics) services_.physics->branchShown(o, now);
  if (now) awaken(o);
}

void World::requestRemoval(Object& o) {
  emit("remove", o.path());
  // A second request for the same object does no harm: by its turn in flushRemovals() the id is no
  // longer found.
  removals_.push_back(o.id());
}

void World::requestKeep(Object& root) {
  if (std::find(keepRequests_.begin(), keepRequests_.end(), &root) == keepRequests_.end())
    keepRequests_.push_back(&root);
}

// Moves the roots asked to survive scene loads out of the scene into the kept objects.
void World::applyKeepRequests() {
  if (scene_) {
    auto& roots = scene_->roots;
    for (Object* o : keepRequests_) {
      // The pointers are compared, not followed. A request for an object that is not a root of the
      // scene, such as one already kept, has no effect.
      auto it = std::find_if(roots.begin(), roots.end(), [o](auto& p) { return p.get() == o; });
      if (it != roots.end()) {
        kept_.push_back(std::move(*it));
        roots.erase(it);
      }
    }
  }
  keepRequests_.clear();
}

void World::endScripts(Object& o) {
  forEachScriptBelow(o, [](Script& s) { s.stopAllSequences(); });
}

void World::flushRemovals() {
  // Keep requests first, so a kept root that is also being removed is found in kept_.
  applyKeepRequests();
  std::vector<ObjectId> pending;
  // Taken out first, so a removal requested while objects are being torn down waits for the next
  // flush and does not disturb this loop.
  pending.swap(removals_);
  for (ObjectId id : pending) {
    Object* o = objectById(id);  // null when it went with a removed parent
    if (!o) continue;
    endScripts(*o);
    // The physics is told of each object in the branch while their ids can still be read.
    o->forEach([this](Object& x) {
      if (services_.physics) services_.physics->objectGone(x.id());
    });
    auto eraseFrom = [o](std::vector<std::unique_ptr<Object>>& v) {
      auto it = std::find_if(v.begin(), v.end(), [o](auto& p) { return p.get() == o; });
      if (it == v.end()) return false;
      v.erase(it);
      return true;
    };
    // A child is held by its parent. A root is in the scene or in kept_, and the second is
    // searched if the first did not have it.
    if (Object* parent = o->parent()) {
      parent->detachChild(*o);
    } else if (!(scene_ && eraseFrom(scene_->roots))) {
      eraseFrom(kept_);
    }
  }
}

// ---- services ----

void World::setTimeScale(double s) {
  // Time may stand still but not run backwards: -1 becomes 0, and that is the value traced.
  timeScale_ = s < 0 ? 0 : s;
  emit("timescale", formatNumber(timeScale_));
}

void World::setListenerVolume(float v) {
  listenerVolume_ = v;
  emit("listener", formatNumber(v));
  if (services_.audio) services_.audio->setListenerVolume(v);
}

void World::requestAd(AdOp op) {
  emit("ad", adOpName(op));
  if (services_.ads) services_.ads->request(op);
}

void World::vibrate() {
  emit("vibrate");
  if (services_.device) services_.device->vibrate();
}

std::string World::savePicture(const std::string& name) {
  emit("picture", name);
  // Without a device the request is traced all the same and the path is empty.
  return services_.device ? services_.device->savePicture(name) : "";
}

bool World::openLink(const std::string& url) {
  LinkCheck check = checkLink(url, pagesFolder_);
  if (check.kind == LinkKind::Refused) {
    // Escaped because a refused address may hold control characters, which must not reach the log
    // raw.
    error("link refused: " + check.why + " (\"" + escapeControls(url) + "\")");
    return false;
  }
  emit("link", url);
  // With no device an accepted link counts as opened.
  if (services_.device && !services_.device->openUrl(url)) {
    debug("no browser could be started for " + url);
    return false;
  }
  return true;
}

void World::quit() {
  emit("quit");
  // Only a flag: the frame under way runs to its end, and the caller of frame() has to look at
  // quitRequested().
  quitRequested_ = true;
  if (services_.device) services_.device->quit();
}

void World::logAnalyticsEvent(const std::string& name) {
  emit("analytics", name);
  if (services_.analytics) services_.analytics->logEvent(name);
}

void World::debug(const std::string& text) {
  emit("log", text);
  if (services_.log) services_.log->line(false, text);
}

void World::error(const std::string& text) {
  emit("error", text);
  if (services_.log) services_.log->line(true, text);
}

void World::setControlScheme(ControlScheme s) {
  scheme_ = s;
  emit("scheme", controlSchemeName(s));
}

void World::reportFault(Script& s, const std::string& what) {
  // Only the call that failed ends. The script stays enabled, so an update() that faults logs a
  // line every frame.
  error(s.typeName() + " on " + s.object().path() + ": " + what + "; the step stopped there");
}

}  // namespace kovel
