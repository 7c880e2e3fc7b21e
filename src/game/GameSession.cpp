#include "game/GameSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "driving/Autopilot.h"
#include "driving/LevelState.h"
#include "game/GameScripts.h"
#include "platform/Language.h"
#include "platform/MirrorSetting.h"
#include "platform/RearMirrorPlace.h"
#include "platform/SceneLoader.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"

namespace kovel {

namespace {

using Clock = std::chrono::steady_clock;

// Builds scenes through another library, telling the host first when the build is likely to
// take noticeable time (the first one, and after one that took longer than 0.1 s).
class LoadingScenes : public SceneLibrary {
 public:
  LoadingScenes(SceneLibrary& inner, const SessionHost& host) : inner_(inner), host_(host) {}
  std::unique_ptr<Scene> build(World& world, const std::string& name, std::string& error) override {
    if (slow_ && host_.loading) host_.loading(name);
    auto t0 = Clock::now();
    auto s = inner_.build(world, name, error);
    slow_ = std::chrono::duration<double>(Clock::now() - t0).count() > 0.1;
    return s;
  }

 private:
  SceneLibrary& inner_;
  const SessionHost& host_;
  bool slow_ = true;
};

// The on-screen drive controls in the hit test, under the host's layers.
class ControlsLayer : public ScreenLayer {
 public:
  explicit ControlsLayer(UiDriveControls& controls) : controls_(controls) {}
  bool pointerDown(long long id, Vec2 p, const CanvasScale&) override { return controls_.pointerDown(id, p); }
  void pointerMove(long long id, Vec2 p) override { controls_.pointerMove(id, p); }
  void pointerUp(long long id, Vec2, const CanvasScale&) override { controls_.pointerUp(id); }

 private:
  UiDriveControls& controls_;
};

bool isEnter(const InputName& in) { return in.kind == InputName::Key && (in.name == "Return" || in.name == "Keypad Enter"); }
bool isBackspace(const InputName& in) { return in.kind == InputName::Key && in.name == "Backspace"; }

}  // namespace

GameSession::GameSession(Services services, SceneLibrary* scenes, const std::string& scenesDir, SessionHost host)
    : host_(std::move(host)) {
  controlsLayer_ = std::make_unique<ControlsLayer>(controls_);
  layers_.push_back(&ads_);
  layers_.insert(layers_.end(), host_.layers.begin(), host_.layers.end());
  layers_.push_back(controlsLayer_.get());
  services.ads = &ads_;
  ads_.setMoment([this] { return moment(); });
  if (!scenes) {
    folder_ = std::make_unique<FolderSceneLibrary>(scenesDir, gameScripts());
    scenes = folder_.get();
  }
  loadingScenes_ = std::make_unique<LoadingScenes>(*scenes, host_);
  world_ = std::make_unique<World>(services, *loadingScenes_);
  // The player's own keys and buttons, as stored; a damaged entry keeps its action's defaults.
  if (world_->hasSettings()) {
    std::vector<std::string> problems;
    world_->bindings().load(world_->settings(), &problems);
    for (const auto& line : problems) world_->error(line);
  }
}

GameSession::~GameSession() {
  autopilot_.reset();
  world_.reset();  // scripts go before the scenes they came from
}

bool GameSession::open(const std::string& scene, std::optional<int> level) {
  if (level) LevelNO = *level;
  return world_->openScene(scene);
}

void GameSession::setCanvas(int width, int height) {
  w_ = std::max(1, width);
  h_ = std::max(1, height);
}

void GameSession::setAutopilot(bool on) {
  if (!on) autopilot_.reset();
  else if (!autopilot_) autopilot_ = std::make_unique<Autopilot>();
}

// ---- 1. Input in -----------------------------------------------------------------------------

void GameSession::push(const PointerEvent& e) {
  Queued q;
  q.pointer = e;
  queue_.push_back(std::move(q));
}

void GameSession::pushButton(const InputName& input, bool down, bool repeat) {
  Queued q;
  q.kind = Queued::Button;
  q.input = input;
  q.down = down;
  q.repeat = repeat;
  queue_.push_back(std::move(q));
}

void GameSession::pushText(const std::string& utf8) {
  Queued q;
  q.kind = Queued::Text;
  q.text = utf8;
  queue_.push_back(std::move(q));
}

void GameSession::setAxis(const std::string& name, float value) {
  for (auto& [n, v] : axes_)
    if (n == name) {
      v = value;
      return;
    }
  axes_.emplace_back(name, value);
}

void GameSession::releaseKeys() {
  std::erase_if(held_, [](const InputName& in) { return in.kind == InputName::Key; });
}

void GameSession::applyInput() {
  // Swapped out first: whatever is queued while it runs waits for the next frame.
  std::vector<Queued> now;
  now.swap(queue_);
  for (const Queued& q : now) {
    switch (q.kind) {
      case Queued::Pointer: route(q.pointer); break;
      case Queued::Button: button(q.input, q.down, q.repeat); break;
      case Queued::Text: text(q.text); break;
    }
  }
  world_->input().pointerHeld = primary_.has_value() || placelessHeld_;
}

void GameSession::route(const PointerEvent& e) {
  const CanvasScale& c = screen_.canvas();
  Vec2 p = e.position / c.scale;
  Input& in = world_->input();
  bool isPrimary = primary_ && *primary_ == e.id;
  auto owner = std::find_if(owners_.begin(), owners_.end(), [&](const auto& o) { return o.first == e.id; });
  switch (e.kind) {
    case PointerEvent::Down: {
      if (!primary_) {
        primary_ = e.id;
        isPrimary = true;
        in.pointerWentDown = true;
      }
      // The one hit test: the layers over the widgets, top first, then the widgets.
      int taker = -2;
      for (std::size_t i = 0; i < layers_.size() && taker == -2; ++i)
        if (layers_[i]->pointerDown(e.id, p, c)) taker = static_cast<int>(i);
      if (taker == -2 && pointer_.down(*world_, screen_, e.id, p)) taker = -1;
      if (owner != owners_.end()) owner->second = taker;
      else owners_.emplace_back(e.id, taker);
      syncTyping();
      // A field clicked into has the focus: the arrows go on from it.
      if (pointer_.editing()) {
        focus_.focusOn(*world_, screen_, pointer_.editedField());
        followedFocus_ = focus_.focused();
      }
      break;
    }
    case PointerEvent::Move: {
      if (owner != owners_.end()) {
        if (owner->second >= 0) layers_[owner->second]->pointerMove(e.id, p);
        else if (owner->second == -1) pointer_.move(*world_, screen_, e.id, p);
      }
      // The mouse reports its movement whether or not its button is down, as a desktop does.
      if (isPrimary || (!primary_ && e.id == kMousePointer)) in.mouseX += mouseAxis(e.delta.x, c.scale);
      break;
    }
    case PointerEvent::Up: {
      if (owner != owners_.end()) {
        if (owner->second >= 0) layers_[owner->second]->pointerUp(e.id, p, c);
        else if (owner->second == -1) pointer_.up(*world_, screen_, e.id, p);
        owners_.erase(owner);
        syncTyping();
      }
      if (isPrimary) {
        in.pointerWentUp = true;
        primary_.reset();
      }
      break;
    }
  }
  if (isPrimary || (!primary_ && e.id == kMousePointer)) {
    in.pointerX = p.x;
    in.pointerY = p.y;
  }
}

void GameSession::button(const InputName& input, bool down, bool repeat) {
  auto it = std::find(held_.begin(), held_.end(), input);
  if (!down) {
    if (it != held_.end()) held_.erase(it);
    return;
  }
  if (it == held_.end()) held_.push_back(input);
  Input& in = world_->input();
  if (!repeat) in.pressed = input;
  if (in.capturing) return;  // the Controls panel is waiting for this press
  // A text field takes Backspace and Enter as editing keys, not as actions.
  if (isBackspace(input) && !pointer_.editing() && focusOnAField()) {
    beginEdit(focus_.focused());
    pointer_.backspace();
    return;
  }
  if (pointer_.editing() && isBackspace(input)) return pointer_.backspace();
  if (pointer_.editing() && isEnter(input)) return commitEdit();
  // ---- 2. UI actions: the panel's actions while one has the focus (or a card is up), the
  // drive's while the car is driven, and the rest always.
  const bool menu = navigating() || modalOpen();
  for (std::string_view action : world_->bindings().actionsOf(input)) {
    const ActionInfo* info = findAction(action);
    if (!info) continue;
    if (info->context == ActionContext::Menu && !menu) continue;
    if (info->context == ActionContext::Drive && menu) continue;
    // A held key repeats only the focus's moves.
    if (repeat && action.rfind("ui.", 0) != 0) continue;
    if (repeat && (action == "ui.accept" || action == "ui.back")) continue;
    act(action);
  }
}

void GameSession::act(std::string_view action) {
  // Held actions (the pedals and the wheel) are read by the drive step; the rest act now.
  if (action == "ui.up") navigate(UiFocus::Direction::Up);
  else if (action == "ui.down") navigate(UiFocus::Direction::Down);
  else if (action == "ui.left") navigate(UiFocus::Direction::Left);
  else if (action == "ui.right") navigate(UiFocus::Direction::Right);
  else if (action == "ui.accept") activate();
  else if (action == "ui.back" || action == "pause") escape();
  else if (action == "drive.brake") shortcut("brake");
  else if (action == "back-to-road") shortcut("road");
  else if (action == "drive.indicate-left" || action == "drive.indicate-right") {
    CarController* car = playerCar();
    if (!car || car->over()) return;
    car->indicators.toggle(action == "drive.indicate-left" ? Signal::Left : Signal::Right);
  } else if (action == "screenshot" || action == "fullscreen") {
    if (host_.hostAction) host_.hostAction(action);
  } else {
    return;
  }
  if (world_->tracing()) world_->emit("action", std::string(action));
}

void GameSession::text(const std::string& utf8) {
  if (!pointer_.editing() && focusOnAField()) beginEdit(focus_.focused());
  if (pointer_.editing()) pointer_.textInput(utf8);
}

bool GameSession::modalOpen() const {
  for (ScreenLayer* l : layers_)
    if (l->modalOpen()) return true;
  return false;
}

bool GameSession::closeModal() {
  for (ScreenLayer* l : layers_)
    if (l->closeModal()) return true;
  return false;
}

void GameSession::escape() {
  if (closeModal()) return;
  if (pointer_.editing()) {
    pointer_.cancelEdit();
    syncTyping();
    return;
  }
  focus_.cancel(*world_, screen_);
}

bool GameSession::inLevelSelection() const {
  const Scene* scene = world_->scene();
  return scene && scene->name == scenes::kLevelSelection;
}

bool GameSession::navigating() const { return !(screen_.driveControlsLive() && focus_.scope() == 0); }

void GameSession::navigate(UiFocus::Direction d) {
  if (navigating() && !modalOpen()) focus_.move(*world_, screen_, d);
  followFocus();
}

void GameSession::activate() {
  if (closeModal()) return;
  if (!navigating()) return;
  if (focusOnAField()) beginEdit(focus_.focused());
  else focus_.activate(*world_, screen_);
}

void GameSession::shortcut(const std::string& name) {
  if (!modalOpen() && !pointer_.editing()) focus_.shortcut(*world_, screen_, name);
}

bool GameSession::focusOnAField() const {
  if (!navigating() || !focus_.focused()) return false;
  Object* o = world_->objectById(focus_.focused());
  auto* t = o ? o->get<Text>() : nullptr;
  return t && t->editable;
}

// A text field that has the keyboard's focus takes typing: the focus arriving on one starts
// typing into it, leaving it keeps what was typed.
void GameSession::followFocus() {
  ObjectId now = navigating() ? focus_.focused() : 0;
  if (now == followedFocus_) return;
  followedFocus_ = now;
  if (pointer_.editing() && pointer_.editedField() != now) commitEdit();
  if (focusOnAField()) beginEdit(now);
}

void GameSession::beginEdit(ObjectId field) {
  pointer_.beginEdit(*world_, field);
  syncTyping();
}

void GameSession::commitEdit() {
  pointer_.commitEdit(*world_);
  syncTyping();
}

void GameSession::syncTyping() {
  if (pointer_.editing() == typing_) return;
  typing_ = pointer_.editing();
  if (host_.typing) host_.typing(typing_);
}

// ---- 3. The drivers write the pedals ---------------------------------------------------------

CarController* GameSession::playerCar() {
  if (world_->scene() != carScene_) {
    carScene_ = world_->scene();
    carId_ = 0;
    world_->forEachRoot([&](Object& root) {
      root.forEach([&](Object& o) {
        if (!carId_ && o.tag() == "Player" && o.get<CarController>()) carId_ = o.id();
      });
    });
  }
  Object* car = carId_ ? world_->objectById(carId_) : nullptr;
  return car ? car->get<CarController>() : nullptr;
}

void GameSession::drive(float dt) {
  // The indicators' buttons work the stalk; their arrows show it.
  if (CarController* car = playerCar()) {
    if (Signal tapped = controls_.takeSignalPress(); tapped != Signal::Off && !car->over()) car->indicators.toggle(tapped);
    controls_.showSignal(car->indicators.signal(), car->indicators.lit());
  } else {
    controls_.takeSignalPress();
    controls_.showSignal(Signal::Off, false);
  }
  if (!host_.vehicle) return;
  const Bindings& b = world_->bindings();
  KeyDrive keys;
  PadDrive pad;
  bool padThrottle = false, padReverse = false;
  for (const InputName& in : held_) {
    const bool key = in.kind == InputName::Key;
    for (std::string_view a : b.actionsOf(in)) {
      // Keys count as the keyboard (let go while typing), pad buttons as the pad.
      if (a == "drive.throttle") (key ? keys.up : padThrottle) = true;
      else if (a == "drive.reverse") (key ? keys.down : padReverse) = true;
      else if (a == "drive.steer-left") keys.left = true;
      else if (a == "drive.steer-right") keys.right = true;
      else if (a == "drive.brake") (key ? keys.brake : pad.brake) = true;
      else if (a == "drive.handbrake") pad.handbrake = true;
    }
  }
  if (padThrottle) pad.throttle = 1;
  if (padReverse) pad.reverse = 1;
  for (const auto& [name, value] : axes_) {
    InputName in{InputName::Axis, name};
    if (b.triggers(in, "drive.throttle")) pad.throttle = std::max(pad.throttle, value);
    if (b.triggers(in, "drive.reverse")) pad.reverse = std::max(pad.reverse, value);
    if (b.triggers(in, "drive.steer") && std::abs(value) > std::abs(pad.stickX)) pad.stickX = value;
  }
  if (pointer_.editing()) keys = {};  // typing a name does not drive the car
  TouchDrive touch = controls_.state(dt, host_.tilt ? host_.tilt() : 0.0f);
  // The keys and the on-screen arrows wind the wheel in and out as a hand does.
  const bool arrows = world_->controlScheme() == ControlScheme::TouchButtons;
  const bool right = keys.right || (arrows && touch.right), left = keys.left || (arrows && touch.left);
  touch.left = touch.right = false;
  const CarReading car = host_.car ? host_.car() : CarReading{};
  const float gameDt = static_cast<float>(dt * world_->timeScale());
  keySteer_ = keySteerStep(keySteer_, (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f),
                           keySteerReach(std::fabs(car.speed), car.lock, car.wheelbase), gameDt);
  DriveInput d = scripted_ ? *scripted_ : combineDrive(keys, keySteer_, pad, touch, world_->controlScheme());
  if (autopilot_) {
    Autopilot::Answer a = autopilot_->drive(*world_, gameDt);
    d = {a.controls.throttle, a.controls.brake, a.controls.steer, false};
    // The rules' BRAKE and BACK TO THE ROAD, pressed as the keyboard's Space and R press them.
    if (a.pressBrakeButton) shortcut("brake");
    if (a.pressWayBack) shortcut("road");
    if (CarController* car = playerCar(); car && a.indicate && car->indicators.signal() != *a.indicate)
      car->indicators.set(*a.indicate);
  }
  pedals_ = d;
  host_.vehicle(d);
}

// ---- 8. The draw list ------------------------------------------------------------------------

void GameSession::layout() {
  screen_.layout(*world_, w_, h_);
  controls_.place(screen_.driveControlsLive(), world_->controlScheme(), screen_.canvas(),
                  languageOf(storedLanguage(world_->settings())).rightToLeft);
  placeTips();
  focus_.update(*world_, screen_);
  followFocus();
  ObjectId shown = focusedWidget();
  if (shown != tracedFocus_) {
    tracedFocus_ = shown;
    Object* o = shown ? world_->objectById(shown) : nullptr;
    if (o && world_->tracing()) world_->emit("focus", o->path());
  }
  traceTips();
}

// ---- The house panels ------------------------------------------------------------------------

// No card over the pause panel, and none in level selection, where every request comes just
// before the next scene starts (a level, or the menu).
HouseAds::Moment GameSession::moment() const {
  return HouseAds::Moment{world_->timeScale() <= 0, inLevelSelection(), resultFor_,
                          shownById(reportId_) || shownById(replayId_)};
}

bool GameSession::shownById(ObjectId id) const {
  const Object* o = id ? world_->objectById(id) : nullptr;
  return o && o->shown();
}

void GameSession::findResultPanels() {
  auto id = [&](const char* path) {
    Object* o = world_->find(path);
    return o ? o->id() : ObjectId{0};
  };
  resultIds_[0] = id("EndScreen/Completepanel");
  resultIds_[1] = id("EndScreen/Failpanel");
  reportId_ = id("ReportScreen/ReportCard");
  replayId_ = id("ReplayScreen/Bar");
  resultFor_ = -1;
}

void GameSession::watchResult(double dt) {
  if (shownById(resultIds_[0]) || shownById(resultIds_[1])) resultFor_ = resultFor_ < 0 ? 0 : resultFor_ + dt;
  else resultFor_ = -1;
  ads_.update();
}

// The panels keep clear of the controls and readouts as laid out for this frame, the on-screen
// drive controls and the rear-view mirror (shown while the player's car is, unless the settings
// hide it).
void GameSession::placeTips() {
  screen_.keepClear(*world_, keepClear_);
  if (controls_.shown())
    for (int c = 0; c < UiDriveControls::kControls; ++c)
      if (const Rect& r = controls_.rect(static_cast<UiDriveControls::Control>(c)); r.w > 0) keepClear_.push_back(r);
  const CarController* car = playerCar();
  const Object* carObject = car ? world_->objectById(carId_) : nullptr;
  const bool mirrored = carObject && carObject->shown() &&
                        (!world_->hasSettings() || world_->settings().getInt(kRearMirrorKey, 1) != 0);
  // Its place is looked for again only when what it keeps clear of near the top (what lies
  // lower cannot meet it: the radar's moving dots), or the canvas, changed: the search tries
  // many places, and most frames the top of the screen is as it was.
  const CanvasScale& c = screen_.canvas();
  nearMirror_.clear();
  const float floor = rearMirror::searchFloor(c);
  for (const Rect& r : keepClear_)
    if (r.y + r.h > floor) nearMirror_.push_back(r);
  if (!mirrored) {
    mirrorFrame_ = {};
    mirrorFor_.clear();
  } else if (mirrorFor_.empty() || nearMirror_ != mirrorFor_ || c.width != mirrorCanvas_.width ||
             c.height != mirrorCanvas_.height) {
    mirrorFrame_ = rearMirror::place(c, nearMirror_);
    mirrorFor_ = nearMirror_;
    mirrorCanvas_ = c;
  }
  if (mirrorFrame_.w > 0) keepClear_.push_back(mirrorFrame_);
  ads_.place(screen_.canvas(), keepClear_);
}

void GameSession::traceTips() {
  if (!world_->tracing()) return;
  static constexpr const char* kSlotNames[HouseAds::kSlots] = {"top-left", "top-right", "bottom-left"};
  auto say = [&](std::string& traced, const char* slot, bool on, const std::string& tip) {
    if (on ? traced == tip : traced.empty()) return;
    traced = on ? tip : std::string();
    world_->emit("tip", std::string(slot) + (on ? " show " + tip : " hide"));
  };
  for (int i = 0; i < HouseAds::kSlots; ++i) {
    const auto slot = static_cast<HouseAds::Slot>(i);
    say(tracedTip_[i], kSlotNames[i], ads_.shown(slot) && ads_.placed(slot).w > 0, ads_.tip(slot));
  }
  say(tracedCard_, "card", ads_.interstitialOpen(), ads_.interstitialTip());
}

void GameSession::frame(double dt) {
  // In whole ticks first, so that every driver's frame of the same length is the same frame.
  const Ticks ticks = secondsToTicks(std::max(dt, 0.0));
  const float seconds = static_cast<float>(ticksToSeconds(ticks));
  applyInput();                               // 1 and 2
  drive(seconds);                             // 3
  world_->frame(ticks);                       // 4
  if (world_->scene() != lastScene_) {        // 5
    lastScene_ = world_->scene();
    pointer_.reset();
    syncTyping();
    focus_.reset();
    followedFocus_ = tracedFocus_ = 0;
    owners_.clear();
    findResultPanels();
    if (host_.sceneChanged) host_.sceneChanged();
  }
  if (world_->timeScale() > 0) ads_.played(seconds);
  watchResult(seconds);
  if (host_.afterWorld) host_.afterWorld(seconds);
  const float gameDt = static_cast<float>(world_->frameTime());
  moveCamerasAndAnimators(*world_, gameDt, host_.clearWay);  // 6
  if (host_.audio) host_.audio();             // 7
  layout();                                   // 8
}

}  // namespace kovel
