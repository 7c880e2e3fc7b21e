#include "engine/Game.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "driving/Autopilot.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "driving/Traffic.h"
#include "engine/BulletPhysics.h"
#include "engine/CameraFollow.h"
#include "engine/FontLookup.h"
#include "engine/GameLog.h"
#include "engine/GlTextures.h"
#include "engine/HouseAds.h"
#include "engine/InputDevices.h"
#include "engine/OpenAlAudio.h"
#include "engine/QuitGuard.h"
#include "engine/Renderer.h"
#include "engine/RendererMirror.h"
#include "engine/Screenshot.h"
#include "engine/SdlDevice.h"
#include "engine/TextRenderer.h"
#include "engine/UiDriveControls.h"
#include "engine/UiPainter.h"
#include "engine/UiSystem.h"
#include "engine/Window.h"
#include "platform/DataPaths.h"
#include "platform/UiFocus.h"
#include "platform/SceneLoader.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"
#include "runner/GameScripts.h"
#include "runner/TraceOutput.h"
#include "platform/Language.h"
#include "store/SqliteSettings.h"

namespace kovel {

namespace {

using Clock = std::chrono::steady_clock;

// Counted by SDL, so that two games in one process (tests) do not pull SDL from under each other.
constexpr Uint32 kOptionalSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR | SDL_INIT_HAPTIC;

// Forwards to the real physics and keeps the time its steps take.
class TimedPhysics : public PhysicsBackend {
 public:
  explicit TimedPhysics(PhysicsBackend& inner) : inner_(inner) {}
  void sceneChanged(World& w) override { inner_.sceneChanged(w); }
  void step(World& w, Ticks dt, std::vector<Contact>& out) override {
    auto t0 = Clock::now();
    inner_.step(w, dt, out);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    ++steps;
  }
  void objectGone(ObjectId id) override { inner_.objectGone(id); }
  void branchShown(Object& o, bool shown) override { inner_.branchShown(o, shown); }
  double seconds = 0;
  long long steps = 0;

 private:
  PhysicsBackend& inner_;
};

// Builds scenes through another library, putting up the loading panel first when the build is
// likely to take noticeable time (the first one, and after one that took longer than 0.1 s).
class LoadingScenes : public SceneLibrary {
 public:
  LoadingScenes(SceneLibrary& inner, std::function<void(const std::string&)> panel)
      : inner_(inner), panel_(std::move(panel)) {}
  std::unique_ptr<Scene> build(World& world, const std::string& name, std::string& error) override {
    if (slow_) panel_(name);
    auto t0 = Clock::now();
    auto s = inner_.build(world, name, error);
    slow_ = std::chrono::duration<double>(Clock::now() - t0).count() > 0.1;
    return s;
  }

 private:
  SceneLibrary& inner_;
  std::function<void(const std::string&)> panel_;
  bool slow_ = true;
};

constexpr double kErrorSeconds = 6;

// The device with its links kept to the trace (tests open no browser).
class NoLinks : public Device {
 public:
  explicit NoLinks(Device& inner) : inner_(inner) {}
  void vibrate() override { inner_.vibrate(); }
  bool openUrl(const std::string&) override { return true; }
  void quit() override { inner_.quit(); }

 private:
  Device& inner_;
};

}  // namespace

struct Game::Impl {
  GameSetup setup;
  bool sdlUp = false;
  Uint32 optional = 0;  // the optional SDL parts that started
  Window window;
  std::string dataFolder;
  GameLog log;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<OpenAlAudio> audio;
  AudioOutput silent;
  BulletPhysics physics;
  TimedPhysics timed{physics};
  HouseAds ads;
  std::vector<Rect> keepClear;  // what the house panels leave uncovered, refilled each frame
  std::unique_ptr<LocalAnalytics> analytics;
  std::unique_ptr<InputDevices> input;
  std::unique_ptr<SdlDevice> device;
  std::unique_ptr<NoLinks> noLinks;
  std::unique_ptr<FolderSceneLibrary> folder;
  std::unique_ptr<LoadingScenes> scenes;
  std::unique_ptr<World> world;

  std::unique_ptr<GlTextures> textures;
  std::unique_ptr<Renderer> renderer;
  Rect mirrorFrame;  // where it was last drawn
  UiPainter painter;
  // What the world's renderer and the UI's painter have submitted so far.
  DrawCounts drawCounts() const {
    DrawCounts c = painter.drawCounts();
    if (renderer) {
      c.calls += renderer->drawCounts().calls;
      c.triangles += renderer->drawCounts().triangles;
    }
    return c;
  }
  TextRenderer text;
  bool textReady = false;
  std::string toldLanguage;  // the chosen language last looked at for a missing font
  UiDriveControls controls;

  // A language chosen whose font is not installed (the CJK font is only recommended): the game
  // speaks English, and says why once for each such choice, on screen and on standard error.
  void tellMissingFont() {
    const auto& stored = settings->values();
    auto it = stored.find("Language");
    const std::string* chosen = it == stored.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (!chosen || *chosen == toldLanguage) return;
    toldLanguage = *chosen;
    const Language& l = languageOf(*chosen);
    if (l.code == *chosen && l.writing == Writing::Japanese && writingMissing(l.writing))
      log.line(true, "Japanese needs the font package fonts-noto-cjk, which is not installed: the texts are in English");
  }
  std::unique_ptr<UiSystem> ui;
  UiFocus focus;

  int w = 1, h = 1;
  Vec2 pixelsPerUnit{1, 1};  // drawable pixels per window unit, which mouse positions come in
  std::string fatal;  // the first scene could not be opened: shown until the window closes
  // The error line on screen, and it as cut to the window's width for the window and language it
  // was cut for (kept from frame to frame, so that showing it allocates nothing).
  std::string errorLine, cutFrom, cutLine;
  int cutW = 0, cutH = 0;
  const Language* cutLanguage = nullptr;
  const Scene* lastScene = nullptr;
  std::string engineClip;
  bool quit = false;
  // The driving scene's result panels, report and replay (0 where the scene has none), and how
  // long a result has been up (negative: none is): no full-screen card covers them too soon.
  ObjectId resultIds[2] = {0, 0}, reportId = 0, replayId = 0;
  double resultFor = -1;
  void findResultPanels();
  void watchResult(double dt);
  bool shownById(ObjectId id) const {
    Object* o = id ? world->objectById(id) : nullptr;
    return o && o->shown();
  }
  float keySteer = 0;
  std::optional<DriveInput> scripted;
  std::unique_ptr<Autopilot> autopilot;
  bool capture = false;
  std::vector<unsigned char> pixels;
  int capturedW = 0, capturedH = 0;
  std::string pendingScreenshot;  // F12
  FrameCost cost;

  // Pointers: which part of the screen took each one.
  enum class Owner { None, Ads, Controls, Ui };
  std::map<long long, Owner> owners;
  std::optional<long long> primary;

  ~Impl() {
    if (analytics) analytics->join();
    world.reset();  // scripts and sounds go before the services they use
    ui.reset();
    renderer.reset();
    textures.reset();
    input.reset();
  }

  bool start(std::string& error);
  void handleEvents();
  void route(const PointerEvent& e);
  void escape();
  // Whether the arrows, Enter and the pad's buttons work the focus (off while the car is driven
  // with no panel over the drive, when they drive it).
  bool navigating() const;
  void navigate(UiFocus::Direction d);
  void activate();
  // A text field that has the keyboard's focus takes typing: the focus arriving on one starts
  // typing into it, leaving it keeps what was typed.
  void followFocus();
  bool focusOnAField() const;
  ObjectId followedFocus = 0;
  // The button the scene gives this shortcut (see Button::shortcut), unless a card is open.
  void shortcut(const std::string& name);
  void drive(float dt);
  void sound();
  void draw();
  void drawLoading(const std::string& scene);
  void overlayLine(const std::string& line, bool permanent);
};

bool Game::Impl::start(std::string& error) {
  const Options& o = setup.options;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return error = std::string("SDL: ") + SDL_GetError(), false;
  sdlUp = true;
  // Optional parts: missing ones only mean no gamepad, no tilt or no rumble.
  for (Uint32 sub : {SDL_INIT_GAMECONTROLLER, SDL_INIT_SENSOR, SDL_INIT_HAPTIC})
    if (SDL_InitSubSystem(sub) == 0) optional |= sub;
  if (!window.open("Kovel Driving School", o.width, o.height, o.fullscreen, setup.hiddenWindow, setup.waitForDisplay, error))
    return false;
  window.simulatePixelsPerUnit(setup.pixelsPerWindowUnit);

  std::string noFolder;
  dataFolder = perUserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), noFolder);
  if (dataFolder.empty()) log.line(true, noFolder + "; settings are not kept");
  if (!dataFolder.empty() && !log.openFile(dataFolder + "kovel.log"))
    log.line(true, "the log file " + dataFolder + "kovel.log cannot be written");
  std::string problem;
  std::string settingsPath = !o.settingsPath.empty() ? o.settingsPath
                             : dataFolder.empty()    ? ":memory:"
                                                     : dataFolder + "settings.db";
  settings = openSettingsStore(settingsPath, problem);
  if (!problem.empty()) log.line(true, problem);
  if (!settings) settings = std::make_unique<MemorySettings>();
  setCatalogueFolder(findCatalogues(o.assetsDir));
  chooseLanguageAtFirstStart(*settings, systemLocale());
  setWritingMissing(Writing::Japanese, findFont("ja", "Noto Sans CJK JP", false).path.empty());
  text.setLanguage(storedLanguage(*settings));
  analytics = std::make_unique<LocalAnalytics>(dataFolder.empty() ? "" : dataFolder + "analytics.log");
  if (setup.sound) {
    problem.clear();
    audio = OpenAlAudio::open(o.assetsDir + "/sounds", problem);
    if (audio) audio->setLog(&log);
    if (!problem.empty()) log.line(true, problem);
  }
  input = std::make_unique<InputDevices>();
  device = std::make_unique<SdlDevice>(*input);

  textures = std::make_unique<GlTextures>(o.assetsDir + "/images", &log);
  renderer = std::make_unique<Renderer>(*textures);
  if (!renderer->init(error) || !painter.init(error)) return false;
  painter.usePictures(textures.get());
  std::string textProblem;
  textReady = text.init(textProblem);
  if (!textReady) log.line(true, textProblem + "; texts are not drawn");
  tellMissingFont();
  ui = std::make_unique<UiSystem>(painter, text, *textures, controls);

  Services s;
  s.settings = settings.get();
  s.audio = audio ? static_cast<AudioOutput*>(audio.get()) : &silent;
  s.ads = &ads;
  s.analytics = analytics.get();
  if (!setup.openLinks) noLinks = std::make_unique<NoLinks>(*device);
  s.device = noLinks ? static_cast<Device*>(noLinks.get()) : device.get();
  s.physics = &timed;
  s.log = &log;
  SceneLibrary* lib = setup.scenes;
  if (!lib) {
    folder = std::make_unique<FolderSceneLibrary>(o.scenesDir, gameScripts());
    lib = folder.get();
  }
  scenes = std::make_unique<LoadingScenes>(*lib, [this](const std::string& name) { drawLoading(name); });
  world = std::make_unique<World>(s, *scenes);
  world->setPagesFolder(o.assetsDir + "/pages");
  if (world->hasSettings()) {
    std::vector<std::string> problems;
    world->bindings().load(world->settings(), &problems);
    for (const auto& line : problems) log.line(true, line);
  }
  // No card over the pause panel, and none in level selection, where every request comes just
  // before the next scene starts (a level, or the menu).
  ads.setMoment([this] {
    const Scene* scene = world->scene();
    return HouseAds::Moment{world->timeScale() <= 0, scene && scene->name == scenes::kLevelSelection, resultFor,
                            shownById(reportId) || shownById(replayId)};
  });
  window.drawableSize(w, h);
  return true;
}

void Game::Impl::findResultPanels() {
  auto id = [&](const char* path) {
    Object* o = world->find(path);
    return o ? o->id() : ObjectId{0};
  };
  resultIds[0] = id("EndScreen/Completepanel");
  resultIds[1] = id("EndScreen/Failpanel");
  reportId = id("ReportScreen/ReportCard");
  replayId = id("ReplayScreen/Bar");
  resultFor = -1;
}

void Game::Impl::watchResult(double dt) {
  if (shownById(resultIds[0]) || shownById(resultIds[1])) resultFor = resultFor < 0 ? 0 : resultFor + dt;
  else resultFor = -1;
  ads.update();
}

void Game::Impl::drawLoading(const std::string&) {
  window.drawableSize(w, h);
  glViewport(0, 0, w, h);
  glClearColor(0.06f, 0.1f, 0.18f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  painter.begin(w, h);
  CanvasScale c = canvasScale(w, h);
  if (auto* t = text.get(translate(text.language().code, "Loading..."), static_cast<int>(40 * c.scale), true))
    text.draw(painter, *t, (w - t->width) / 2.0f, (h - t->height) / 2.0f, {1, 1, 1, 1});
  painter.flush();
  window.swap();
}

void Game::Impl::escape() {
  if (ads.closeInterstitial()) return;
  if (ui->editing()) {
    ui->cancelEdit();
    return;
  }
  focus.cancel(*world, ui->screen());
}

bool Game::Impl::navigating() const { return !(ui->screen().driveControlsLive() && focus.scope() == 0); }

void Game::Impl::navigate(UiFocus::Direction d) {
  if (navigating() && !ads.interstitialOpen()) focus.move(*world, ui->screen(), d);
  followFocus();
}

void Game::Impl::activate() {
  if (ads.closeInterstitial()) return;
  if (!navigating()) return;
  if (focusOnAField()) ui->beginEdit(*world, focus.focused());
  else focus.activate(*world, ui->screen());
}

bool Game::Impl::focusOnAField() const {
  if (!navigating() || !focus.focused()) return false;
  Object* o = world->objectById(focus.focused());
  auto* t = o ? o->get<Text>() : nullptr;
  return t && t->editable;
}

void Game::Impl::followFocus() {
  ObjectId now = navigating() ? focus.focused() : 0;
  if (now == followedFocus) return;
  followedFocus = now;
  if (ui->editing() && ui->editedField() != now) ui->commitEdit(*world);
  if (focusOnAField()) ui->beginEdit(*world, now);
}

void Game::Impl::shortcut(const std::string& name) {
  if (!ads.interstitialOpen() && !ui->editing()) focus.shortcut(*world, ui->screen(), name);
}

void Game::Impl::route(const PointerEvent& e) {
  CanvasScale c = canvasScale(w, h);
  Vec2 p = e.position / c.scale;
  Input& in = world->input();
  bool isPrimary = primary && *primary == e.id;
  switch (e.kind) {
    case PointerEvent::Down: {
      if (!primary) {
        primary = e.id;
        isPrimary = true;
        in.pointerWentDown = true;
      }
      Owner owner = Owner::None;
      if (ads.pointerDown(e.id, p, c)) owner = Owner::Ads;
      else if (controls.pointerDown(e.id, p)) owner = Owner::Controls;
      else if (ui->pointerDown(*world, e.id, p)) owner = Owner::Ui;
      owners[e.id] = owner;
      // A field clicked into has the focus: the arrows go on from it.
      if (ui->editing()) {
        focus.focusOn(*world, ui->screen(), ui->editedField());
        followedFocus = focus.focused();
      }
      break;
    }
    case PointerEvent::Move: {
      auto it = owners.find(e.id);
      if (it != owners.end()) {
        if (it->second == Owner::Controls) controls.pointerMove(e.id, p);
        else if (it->second == Owner::Ui) ui->pointerMove(*world, e.id, p);
      }
      // The mouse reports its movement whether or not its button is down, as a desktop does.
      if (isPrimary || (!primary && e.id == InputDevices::kMouse)) in.mouseX += mouseAxis(e.delta.x, c.scale);
      break;
    }
    case PointerEvent::Up: {
      auto it = owners.find(e.id);
      if (it != owners.end()) {
        if (it->second == Owner::Ads) ads.pointerUp(e.id, p, c);
        else if (it->second == Owner::Controls) controls.pointerUp(e.id);
        else if (it->second == Owner::Ui) ui->pointerUp(*world, e.id, p);
        owners.erase(it);
      }
      if (isPrimary) {
        in.pointerWentUp = true;
        primary.reset();
      }
      break;
    }
  }
  if (isPrimary || (!primary && e.id == InputDevices::kMouse)) {
    in.pointerX = p.x;
    in.pointerY = p.y;
  }
}

void Game::Impl::handleEvents() {
  SDL_Event e;
  std::vector<PointerEvent> pointers;
  while (SDL_PollEvent(&e)) {
    pointers.clear();
    if (input->handle(e, w, h, pixelsPerUnit, pointers)) {
      for (auto& p : pointers) route(p);
      continue;
    }
    switch (e.type) {
      case SDL_QUIT: quit = true; break;
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        bool repeat = e.key.repeat != 0;
        if (!repeat) world->input().pressed = InputName{InputName::Key, SDL_GetScancodeName(e.key.keysym.scancode)};
        if (world->input().capturing) break;
        bool enter = k == SDLK_RETURN || k == SDLK_KP_ENTER;
        if (k == SDLK_F11 && !repeat) window.toggleFullscreen();
        else if (k == SDLK_F12 && !repeat) pendingScreenshot = dataFolder + screenshotName();
        else if (k == SDLK_BACKSPACE && !ui->editing() && focusOnAField()) {
          ui->beginEdit(*world, focus.focused());
          ui->backspace();
        } else if (ui->editing() && k == SDLK_BACKSPACE) ui->backspace();
        else if (ui->editing() && enter) ui->commitEdit(*world);
        else if ((k == SDLK_ESCAPE || k == SDLK_BACKSPACE) && !repeat) escape();
        else if (enter && !repeat) activate();
        // While typing, the arrows leave the field (keeping what was typed) as they leave a button.
        else if (k == SDLK_UP) navigate(UiFocus::Direction::Up);
        else if (k == SDLK_DOWN) navigate(UiFocus::Direction::Down);
        else if (k == SDLK_LEFT) navigate(UiFocus::Direction::Left);
        else if (k == SDLK_RIGHT) navigate(UiFocus::Direction::Right);
        else if (k == SDLK_r && !repeat) shortcut("road");
        else if (k == SDLK_SPACE && !repeat) shortcut("brake");
        break;
      }
      case SDL_TEXTINPUT:
        if (!ui->editing() && focusOnAField()) ui->beginEdit(*world, focus.focused());
        if (ui->editing()) ui->textInput(e.text.text);
        break;
      default: break;
    }
  }
  for (int b : input->takePadPresses()) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
    if (name) world->input().pressed = InputName{InputName::Button, name};
    if (world->input().capturing) continue;
    switch (b) {
      case SDL_CONTROLLER_BUTTON_START:
      case SDL_CONTROLLER_BUTTON_BACK: escape(); break;
      case SDL_CONTROLLER_BUTTON_B:
        if (navigating() || ads.interstitialOpen()) escape();
        else shortcut("brake");
        break;
      case SDL_CONTROLLER_BUTTON_X:
        if (!navigating()) shortcut("brake");
        break;
      case SDL_CONTROLLER_BUTTON_A: activate(); break;
      case SDL_CONTROLLER_BUTTON_Y: shortcut("road"); break;
      case SDL_CONTROLLER_BUTTON_DPAD_UP: navigate(UiFocus::Direction::Up); break;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: navigate(UiFocus::Direction::Down); break;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: navigate(UiFocus::Direction::Left); break;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: navigate(UiFocus::Direction::Right); break;
      default: break;
    }
  }
  world->input().pointerHeld = primary.has_value();
}

void Game::Impl::drive(float dt) {
  KeyDrive keys = input->keys();
  if (ui->editing()) keys = {};  // typing a name does not drive the car
  float tilt = input->hasAccelerometer() ? tiltSteer(input->sidewaysAcceleration()) : 0.0f;
  TouchDrive touch = controls.state(dt, tilt);
  // The keys and the on-screen arrows wind the wheel in and out as a hand does.
  const bool arrows = world->controlScheme() == ControlScheme::TouchButtons;
  const bool right = keys.right || (arrows && touch.right), left = keys.left || (arrows && touch.left);
  touch.left = touch.right = false;
  const BulletPhysics::CarState car = physics.carState();
  keySteer = keySteerStep(keySteer, (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f),
                          keySteerReach(std::fabs(car.speed), car.lock, car.wheelbase), static_cast<float>(dt * world->timeScale()));
  DriveInput d = scripted ? *scripted : combineDrive(keys, keySteer, input->pad(), touch, world->controlScheme());
  if (autopilot) {
    Autopilot::Answer a = autopilot->drive(*world, static_cast<float>(dt * world->timeScale()));
    d = {a.controls.throttle, a.controls.brake, a.controls.steer, false};
    // The rules' BRAKE, pressed as the keyboard's Space presses it.
    if (a.pressBrakeButton) shortcut("brake");
    if (a.pressWayBack) shortcut("road");
  }
  physics.setDriveInput(d);
}

void Game::Impl::sound() {
  if (!audio) return;
  auto state = physics.carState();
  Object* car = state.present ? world->objectById(physics.carId()) : nullptr;
  CarController* cc = car ? car->get<CarController>() : nullptr;
  if (cc && cc->engineClip != engineClip) {
    engineClip = cc->engineClip;
    audio->setEngineClip(engineClip);
  }
  bool running = cc && car->shown() && world->timeScale() > 0;
  audio->updateEngine(running, state.engine, cc ? cc->maxEngineVolume() : 0.0f, cc ? cc->idleEngineVolume() : 0.0f);
  audio->update();
}

void Game::Impl::overlayLine(const std::string& line, bool permanent) {
  CanvasScale c = canvasScale(w, h);
  const float s = c.scale;
  int px = static_cast<int>(18 * s);
  // One line: cut to the window's width.
  std::string& shown = cutLine;
  if (line != cutFrom || w != cutW || h != cutH || &text.language() != cutLanguage) {
    cutFrom.assign(line);
    cutW = w;
    cutH = h;
    cutLanguage = &text.language();
    shown.assign(line);
    while (shown.size() > 8 && text.measure(shown, px, false) > w - 60 * s) {
      shown.resize(shown.size() * 9 / 10);
      while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
      if (!shown.empty()) shown.pop_back();
      shown += "...";
    }
  }
  const TextRenderer::Rendered* t = text.get(shown, px, false);
  if (!t) return;
  // A failed first scene in the middle of the window; a passing error as a strip under the
  // top banners, clear of the driving controls.
  float bw = t->width + 32 * s, bh = t->height + 14 * s;
  Rect band{(w - bw) / 2, permanent ? (h - bh) / 2 : h - 84 * s - bh, bw, bh};
  painter.rect(band, {0.55f, 0.08f, 0.08f, 0.9f}, 10 * s);
  text.draw(painter, *t, (w - t->width) / 2.0f, band.y + 7 * s, {1, 1, 1, 1});
}

void Game::Impl::draw() {
  window.drawableSize(w, h);
  const DrawCounts before = drawCounts();
  const long long allocBefore = setup.allocationCount ? setup.allocationCount() : 0;
  // This frame's UI is gathered first, so that the world is not shaded under what it covers,
  // then drawn over the world.
  auto t0 = Clock::now();
  bool tilt = input->hasAccelerometer();
  ui->layout(*world, w, h);
  focus.update(*world, ui->screen());
  followFocus();
  ui->setFocusRing(navigating() ? focus.focused() : 0);
  ui->draw(*world, true, tilt);
  ui->draw(*world, false, tilt);
  // The house panels keep clear of the controls and readouts as laid out for this frame.
  ui->screen().keepClear(*world, keepClear);
  if (controls.shown())
    for (int c = 0; c < UiDriveControls::kControls; ++c)
      if (const Rect& r = controls.rect(static_cast<UiDriveControls::Control>(c)); r.w > 0) keepClear.push_back(r);
  // The rear-view mirror while the player's car is shown, unless the settings hide it.
  Object* car = physics.carState().present ? world->objectById(physics.carId()) : nullptr;
  const bool mirrored = car && car->shown() && settings->getInt(kRearMirrorKey, 1) != 0;
  mirrorFrame = mirrored ? rearMirror::place(ui->screen().canvas(), keepClear) : Rect{};
  if (mirrorFrame.w > 0) keepClear.push_back(mirrorFrame);
  ads.place(ui->screen().canvas(), keepClear);
  painter.begin(w, h);
  const float scale = ui->screen().canvas().scale;
  if (mirrorFrame.w > 0) rearMirror::paintFrame(painter, scaled(mirrorFrame, scale), scale);
  ads.draw(painter, text, canvasScale(w, h));
  if (!fatal.empty()) overlayLine(fatal, true);
  else if (log.recentError(kErrorSeconds, errorLine)) overlayLine(errorLine, false);
  auto t1 = Clock::now();
  const long long allocUi = setup.allocationCount ? setup.allocationCount() : 0;
  renderer->drawWorld(*world, w, h, painter.covered());
  if (mirrorFrame.w > 0)
    renderer->drawMirror(*world, rearMirror::viewFrom(car->position(), car->rotation(), scaled(mirrorFrame, scale), scale));
  if (setup.finishEachPart) glFinish();
  auto t2 = Clock::now();
  const long long allocWorld = setup.allocationCount ? setup.allocationCount() : 0;
  painter.flush();
  text.endFrame();
  if (setup.finishEachPart) glFinish();
  auto t3 = Clock::now();
  cost.drawing = std::chrono::duration<double>(t2 - t1).count();
  cost.ui = std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
  cost.drawCalls = drawCounts().calls - before.calls;
  cost.triangles = drawCounts().triangles - before.triangles;
  cost.drawAllocations = allocWorld - allocUi;
  cost.uiAllocations = setup.allocationCount ? setup.allocationCount() - allocWorld + (allocUi - allocBefore) : 0;
  if (capture || !pendingScreenshot.empty()) {
    pixels = readFramePixels(w, h);
    capturedW = w;
    capturedH = h;
    capture = false;
    if (!pendingScreenshot.empty()) {
      std::string err;
      if (writePng(pendingScreenshot, pixels, w, h, err)) log.line(false, "screenshot written to " + pendingScreenshot);
      else log.line(true, err);
      pendingScreenshot.clear();
    }
  }
  window.swap();
}

Game::Game(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

namespace {
void releaseSdl(bool up, Uint32 optional) {
  if (optional) SDL_QuitSubSystem(optional);
  if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
}  // namespace

Game::~Game() {
  bool up = impl_->sdlUp;
  Uint32 optional = impl_->optional;
  impl_.reset();
  releaseSdl(up, optional);
}

std::unique_ptr<Game> Game::create(const GameSetup& setup, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->setup = setup;
  impl->log.setEcho(setup.echoLog);
  if (impl->setup.options.assetsDir.empty()) impl->setup.options.assetsDir = "assets";
  if (!impl->start(error)) {
    bool up = impl->sdlUp;
    Uint32 optional = impl->optional;
    impl.reset();
    releaseSdl(up, optional);
    return nullptr;
  }
  return std::unique_ptr<Game>(new Game(std::move(impl)));
}

bool Game::openFirstScene() {
  const Options& o = impl_->setup.options;
  if (o.level) LevelNO = *o.level;
  if (impl_->world->openScene(o.firstScene)) return true;
  impl_->fatal = impl_->log.recentError(1e9);
  return false;
}

bool Game::frame(double dt) {
  Impl& g = *impl_;
  float capped = static_cast<float>(std::clamp(dt, 0.0, 0.1));
  g.window.drawableSize(g.w, g.h);
  int unitsW = 0, unitsH = 0;
  g.window.windowSize(unitsW, unitsH);
  g.pixelsPerUnit = pixelsPerWindowUnit(unitsW, unitsH, g.w, g.h);
  g.handleEvents();
  g.drive(capped);
  const double physicsBefore = g.timed.seconds;
  auto t0 = Clock::now();
  g.world->frame(secondsToTicks(capped));
  g.tellMissingFont();
  if (g.world->timeScale() > 0) g.ads.played(capped);
  if (g.world->scene() != g.lastScene) {
    g.lastScene = g.world->scene();
    g.ui->reset();
    g.focus.reset();
    g.followedFocus = 0;
    g.owners.clear();
    g.findResultPanels();
  }
  g.watchResult(capped);
  float gameDt = static_cast<float>(g.world->frameTime());
  followCars(*g.world, gameDt, [&g](Vec3 from, Vec3 to, float radius) { return g.physics.clearWay(from, to, radius); });
  easeAnimators(*g.world, gameDt);
  g.sound();
  g.cost.physics = g.timed.seconds - physicsBefore;
  g.cost.scripts = std::chrono::duration<double>(Clock::now() - t0).count() - g.cost.physics;
  g.draw();
  return !g.quit && !g.world->quitRequested() && !g.device->quitRequested();
}

const FrameCost& Game::lastFrameCost() const { return impl_->cost; }
const Rect& Game::mirrorFrame() const { return impl_->mirrorFrame; }

void Game::pushClick(Vec2 canvasPoint, bool down) {
  float s = impl_->ui->screen().canvas().scale;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(std::lround(canvasPoint.x * s));
  e.button.y = static_cast<int>(std::lround(impl_->h - canvasPoint.y * s));
  SDL_PushEvent(&e);
}

void Game::captureNextFrame() { impl_->capture = true; }
const std::vector<unsigned char>& Game::captured() const { return impl_->pixels; }
int Game::width() const { return impl_->w; }
int Game::height() const { return impl_->h; }
bool Game::writeCaptured(const std::string& path, std::string& error) const {
  return writePng(path, impl_->pixels, impl_->capturedW, impl_->capturedH, error);
}
void Game::setScriptedDrive(std::optional<DriveInput> input) { impl_->scripted = input; }
void Game::setAutopilot(bool on) {
  if (!on) impl_->autopilot.reset();
  else if (!impl_->autopilot) impl_->autopilot = std::make_unique<Autopilot>();
}
World& Game::world() { return *impl_->world; }
const UiScreen& Game::screen() const { return impl_->ui->screen(); }
const std::vector<UiSystem::DrawnText>& Game::drawnTexts() const { return impl_->ui->drawnTexts(); }
ObjectId Game::focusedWidget() const { return impl_->navigating() ? impl_->focus.focused() : 0; }
BulletPhysics& Game::physics() { return impl_->physics; }
HouseAds& Game::ads() { return impl_->ads; }
OpenAlAudio* Game::audio() { return impl_->audio.get(); }
GameLog& Game::log() { return impl_->log; }
SdlDevice& Game::device() { return *impl_->device; }
double Game::physicsSeconds() const { return impl_->timed.seconds; }
long long Game::physicsSteps() const { return impl_->timed.steps; }
const std::string& Game::dataFolder() const { return impl_->dataFolder; }
bool Game::vsync() const { return impl_->window.vsync(); }

namespace {

// The game in its window, its trace written to `setup.options.tracePath` and the watchdog
// watching the window. Null, with the reason printed and the exit status in `status`, when it
// cannot start. The trace is the headless runner's: one line per observable effect, so a run of
// the real game shows what each click and key did.
std::unique_ptr<Game> startGame(const GameSetup& setup, TraceOutput& trace, QuitGuard& guard, int& status) {
  std::string error;
  if (!trace.open(setup.options.tracePath, error)) {
    std::fprintf(stderr, "kovel: %s\n", error.c_str());
    status = 2;
    return nullptr;
  }
  auto game = Game::create(setup, error);
  if (!game) {
    std::fprintf(stderr, "kovel: %s\n", error.c_str());
    SDL_Quit();
    status = 1;
    return nullptr;
  }
  guard.watchWindow();
  trace.attach(game->world(), true);
  return game;
}

}  // namespace

int runGame(const Options& options) {
  GameSetup setup;
  setup.options = options;
  // The watchdog also bounds the shutdown after the loop (the GL driver can take a second to
  // wind down): the trace is flushed line by line and settings are written on closing, within a bound.
  QuitGuard guard;
  TraceOutput trace;
  int status = 0;
  auto game = startGame(setup, trace, guard, status);
  if (!game) return status;
  game->openFirstScene();
  auto last = Clock::now();
  double played = 0;
  bool shot = !options.screenshotPath.empty();
  guard.setDeadline(options.quitAfter);
  for (;;) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    bool takeNow = shot && played >= options.screenshotAfter;
    if (takeNow) game->captureNextFrame();
    if (!game->frame(dt)) break;
    played += dt;
    if (takeNow) {
      std::string error;
      if (!game->writeCaptured(options.screenshotPath, error)) {
        std::fprintf(stderr, "kovel: %s\n", error.c_str());
        game.reset();
        SDL_Quit();
        return 1;
      }
      break;
    }
    if (!trace.failure().empty()) {
      std::fprintf(stderr, "kovel: %s\n", trace.failure().c_str());
      guard.requestStop();
      game.reset();
      SDL_Quit();
      return 1;
    }
    if (guard.stopRequested() || (options.quitAfter > 0 && played >= options.quitAfter)) break;
    // Without vsync, do not spin faster than the display could show.
    if (!game->vsync() && std::chrono::duration<double>(Clock::now() - now).count() < 1.0 / 240) SDL_Delay(2);
  }
  guard.requestStop();  // whatever ended the loop, the shutdown is bounded too
  traceTraffic(game->world());
  game.reset();
  SDL_Quit();
  if (!trace.flush()) {
    std::fprintf(stderr, "kovel: %s\n", trace.failure().c_str());
    return 1;
  }
  return 0;
}

}  // namespace kovel

namespace kovel {

namespace {

double percentileOf(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * (v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int runTimedemo(const Options& options) {
  // A run of the level as the autopilot drives it from its set-up: the START ENGINE its set-up
  // puts up (at most 20 s of game time away), then to the completion panel within the time the
  // tests allow; free drive for five minutes.
  constexpr double kStep = 1.0 / 60, kSetUpLimit = 20, kLevelLimit = 240, kFreeDrive = 300;
  const int level = *options.timedemo;
  GameSetup setup;
  setup.options = options;
  setup.options.firstScene = scenes::kGameplay;
  setup.options.level = level;
  // The player's progress is not touched unless a store is named.
  if (setup.options.settingsPath.empty()) setup.options.settingsPath = ":memory:";
  setup.sound = false;
  setup.waitForDisplay = false;
  QuitGuard guard;
  TraceOutput trace;
  int status = 0;
  auto game = startGame(setup, trace, guard, status);
  if (!game) return status;
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "kovel: timedemo: level %d: %s\n", level, why.c_str());
    guard.requestStop();
    game.reset();
    SDL_Quit();
    return 1;
  };
  if (!game->openFirstScene()) return fail("the level did not open");
  World& world = game->world();
  std::vector<double> frames;
  auto gameTime = [&world] { return ticksToSeconds(world.gameTime()); };
  // One frame at the fixed step, finished on the GPU before the clock stops.
  auto frame = [&] {
    auto t0 = Clock::now();
    bool going = game->frame(kStep);
    glFinish();
    frames.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    return going && !guard.stopRequested();
  };
  auto begin = Clock::now();
  std::string button;
  while ((button = shownEngineButton(world)).empty()) {
    if (frames.size() > kSetUpLimit / kStep) return fail("no START ENGINE within 20 s");
    if (!frame()) return fail("the window was closed");
  }
  Object* engine = world.find(button);
  game->pushClick(game->screen().centreOf(engine->id()), true);
  if (!frame()) return fail("the window was closed");
  game->pushClick(game->screen().centreOf(engine->id()), false);
  game->setAutopilot(true);
  const double started = gameTime();
  const std::size_t setUpFrames = frames.size();
  const bool freeDrive = level == 20;
  for (;;) {
    if (!frame()) return fail("the window was closed");
    LevelEnd end = levelEnd(world);
    if (end == LevelEnd::Failed) return fail("failed at game time " + std::to_string(gameTime()) + " s");
    if (freeDrive ? gameTime() - started >= kFreeDrive : end == LevelEnd::Completed) break;
    // Bounded in frames too, in case the game's clock stands still.
    if (!freeDrive && (gameTime() - started > kLevelLimit || frames.size() - setUpFrames > 2 * kLevelLimit / kStep))
      return fail("no completion panel within 240 s of driving");
  }
  double wall = std::chrono::duration<double>(Clock::now() - begin).count();
  double sum = 0;
  for (double f : frames) sum += f;
  std::printf("timedemo: level %d, %dx%d: %zu frames, %.1f s of game time in %.2f s, mean %.2f ms, p99 %.2f ms\n",
              level, game->width(), game->height(), frames.size(), gameTime(), wall, sum / frames.size() * 1e3,
              percentileOf(frames, 0.99) * 1e3);
  std::fflush(stdout);
  guard.requestStop();
  game.reset();
  SDL_Quit();
  return 0;
}

}  // namespace kovel
