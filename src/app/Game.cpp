#include "app/Game.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "engine/BulletPhysics.h"
#include "engine/FontLookup.h"
#include "engine/GameLog.h"
#include "engine/GlTextures.h"
#include "engine/HouseAdsDrawing.h"
#include "engine/InputDevices.h"
#include "engine/OpenAlAudio.h"
#include "engine/PadMappingFile.h"
#include "engine/QuitGuard.h"
#include "engine/Renderer.h"
#include "engine/ResolutionScale.h"
#include "engine/RendererMirror.h"
#include "engine/Screenshot.h"
#include "engine/SdlDevice.h"
#include "engine/TextRenderer.h"
#include "engine/UiDriveControls.h"
#include "engine/UiPainter.h"
#include "engine/UiSystem.h"
#include "engine/Window.h"
#include "game/GameSession.h"
#include "platform/DataPaths.h"
#include "platform/Language.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"
#include "store/SqliteSettings.h"

namespace kovel {

namespace {

using Clock = std::chrono::steady_clock;

// After a scene is replaced: the old scene's objects, its file's parsed text and the pictures'
// decoded pixels are freed by then, but the allocator keeps the pages among the live ones; they
// go back to the system here, so that the next load starts from what is in use (about 20 MB
// less after a few levels).
void giveBackFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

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
  std::unique_ptr<LocalAnalytics> analytics;
  std::unique_ptr<InputDevices> input;
  std::unique_ptr<PadMappingFile> padMappings;
  std::unique_ptr<SdlDevice> device;
  std::unique_ptr<NoLinks> noLinks;
  std::unique_ptr<GameSession> session;
  World* world = nullptr;  // the session's

  std::unique_ptr<GlTextures> textures;
  std::unique_ptr<Renderer> renderer;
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

  // A language chosen whose font is not installed (the CJK font is only recommended): the game
  // speaks English, and says why once for each such choice, on screen and on standard error.
  void tellMissingFont() {
    const auto& stored = settings->values();
    auto it = stored.find("Language");
    const std::string* chosen = it == stored.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (!chosen || *chosen == toldLanguage) return;
    toldLanguage = *chosen;
    const Language& l = languageOf(*chosen);
#ifdef __EMSCRIPTEN__
    // The page fetches the Japanese fonts once that language is chosen, and starts again with them.
    if (l.code == *chosen && l.writing == Writing::Japanese && findFont("ja", "Noto Sans CJK JP", false).path.empty())
      EM_ASM({ if (Module.kovelFetchFonts) Module.kovelFetchFonts(); });
#else
    if (l.code == *chosen && l.writing == Writing::Japanese && writingMissing(l.writing))
      log.line(true, "Japanese needs the font package fonts-noto-cjk, which is not installed: the texts are in English");
#endif
  }
  std::unique_ptr<UiSystem> ui;

  int w = 1, h = 1;
  Vec2 pixelsPerUnit{1, 1};  // drawable pixels per window unit, which mouse positions come in
  std::string fatal;  // the first scene could not be opened: shown until the window closes
  // The error line on screen, and it as cut to the window's width for the window and language it
  // was cut for (kept from frame to frame, so that showing it allocates nothing).
  std::string errorLine, cutFrom, cutLine;
  int cutW = 0, cutH = 0;
  const Language* cutLanguage = nullptr;
  std::string engineClip;
  bool quit = false;
  bool capture = false;
  std::vector<unsigned char> pixels;
  int capturedW = 0, capturedH = 0;
  std::string pendingScreenshot;  // F12
  FrameCost cost;
  ResolutionScale worldScale;
  int settling = 0;  // frames of a new scene still to pass before the scale follows the frames

  ~Impl() {
    if (analytics) analytics->join();
    session.reset();  // scripts and sounds go before the services they use
    ui.reset();
    renderer.reset();
    textures.reset();
    input.reset();
  }

  bool start(std::string& error);
  // SDL's events into the session's input: pointer events, named keys and pad buttons, the pads'
  // axes; quitting is the window's own.
  void handleEvents();
  SessionHost host();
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
#ifdef __EMSCRIPTEN__
  setWritingMissing(Writing::Japanese, false);  // fetched by the page when chosen
#else
  setWritingMissing(Writing::Japanese, findFont("ja", "Noto Sans CJK JP", false).path.empty());
#endif
  text.setLanguage(storedLanguage(*settings));
  analytics = std::make_unique<LocalAnalytics>(dataFolder.empty() ? "" : dataFolder + "analytics.log");
  if (setup.sound) {
    problem.clear();
    audio = OpenAlAudio::open(o.assetsDir + "/sounds", problem);
    if (audio) audio->setLog(&log);
    if (!problem.empty()) log.line(true, problem);
  }
  // The pads the player mapped, beside the settings (none kept with an in-memory store), known to
  // SDL before any pad is opened.
  const std::string::size_type slash = settingsPath.find_last_of('/');
  const std::string settingsFolder = slash == std::string::npos ? "" : settingsPath.substr(0, slash + 1);
  padMappings = std::make_unique<PadMappingFile>(settingsPath == ":memory:" ? "" : settingsFolder + "gamepads.txt", log);
  padMappings->load();
  input = std::make_unique<InputDevices>();
  padMappings->setDevices(input.get());
  device = std::make_unique<SdlDevice>(*input);

  textures = std::make_unique<GlTextures>(o.assetsDir + "/images", &log);
  renderer = std::make_unique<Renderer>(*textures);
  if (!renderer->init(error) || !painter.init(error)) return false;
  painter.usePictures(textures.get());
  std::string textProblem;
  textReady = text.init(textProblem);
  if (!textReady) log.line(true, textProblem + "; texts are not drawn");
  tellMissingFont();

  Services s;
  s.settings = settings.get();
  s.audio = audio ? static_cast<AudioOutput*>(audio.get()) : &silent;
  s.analytics = analytics.get();
  if (!setup.openLinks) noLinks = std::make_unique<NoLinks>(*device);
  s.device = noLinks ? static_cast<Device*>(noLinks.get()) : device.get();
  s.physics = &timed;
  s.log = &log;
  session = std::make_unique<GameSession>(s, setup.scenes, o.scenesDir, host());
  world = &session->world();
  ui = std::make_unique<UiSystem>(painter, text, *textures, session->controls(), session->screen(), session->pointer());
  world->setPagesFolder(o.assetsDir + "/pages");
  world->setPadMappings(padMappings.get());
  window.drawableSize(w, h);
  return true;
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

SessionHost Game::Impl::host() {
  SessionHost h;
  h.tilt = [this] { return input->hasAccelerometer() ? tiltSteer(input->sidewaysAcceleration()) : 0.0f; };
  h.car = [this] {
    const BulletPhysics::CarState car = physics.carState();
    return CarReading{car.speed, car.lock, car.wheelbase};
  };
  h.vehicle = [this](const DriveInput& d) { physics.setDriveInput(d); };
  h.clearWay = [this](Vec3 from, Vec3 to, float radius) { return physics.clearWay(from, to, radius); };
  h.afterWorld = [this](double) { tellMissingFont(); };
  h.audio = [this] { sound(); };
  h.sceneChanged = [this] {
    giveBackFreedMemory();
    settling = 3;
    ui->reset();
  };
  h.hostAction = [this](std::string_view action) {
    if (action == "fullscreen") window.toggleFullscreen();
    else if (action == "screenshot") pendingScreenshot = dataFolder + screenshotName();
  };
  h.typing = [](bool on) {
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
  };
  h.loading = [this](const std::string& name) { drawLoading(name); };
  return h;
}

void Game::Impl::handleEvents() {
  SDL_Event e;
  std::vector<PointerEvent> pointers;
  std::vector<ButtonEvent> buttons;
  while (SDL_PollEvent(&e)) {
    pointers.clear();
    buttons.clear();
    bool focusLost = false;
    if (input->handle(e, w, h, pixelsPerUnit, pointers, buttons, focusLost)) {
      for (auto& p : pointers) session->push(p);
      for (auto& b : buttons) session->pushButton(b.input, b.down, b.repeat);
      continue;
    }
    if (focusLost) session->releaseKeys();
    switch (e.type) {
      case SDL_QUIT: quit = true; break;
      case SDL_TEXTINPUT: session->pushText(e.text.text); break;
      default: break;
    }
  }
  for (const auto& [name, value] : input->axes()) session->setAxis(name, value);
  // What the Controls panel and the gamepad mapper wait for: a stick or trigger pushed, an
  // unknown pad and its raw presses.
  for (int a : input->takeAxisPushes())
    if (const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)))
      world->input().pressed = InputName{InputName::Axis, name};
  world->input().unknownPad = input->unknownPad();
  for (const RawPadInput& raw : input->takeRawPresses()) world->input().rawPad = raw;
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
  ui->setFocusRing(session->focusedWidget());
  ui->draw(*world, true, tilt);
  ui->draw(*world, false, tilt);
  // The rear-view mirror and the house panels where the session placed them.
  Object* car = physics.carState().present ? world->objectById(physics.carId()) : nullptr;
  const Rect mirrorFrame = car ? session->mirrorFrame() : Rect{};
  painter.begin(w, h);
  const float scale = session->screen().canvas().scale;
  if (mirrorFrame.w > 0) rearMirror::paintFrame(painter, scaled(mirrorFrame, scale), scale);
  drawHouseAds(session->ads(), painter, text, canvasScale(w, h));
  if (!fatal.empty()) overlayLine(fatal, true);
  else if (log.recentError(kErrorSeconds, errorLine)) overlayLine(errorLine, false);
  auto t1 = Clock::now();
  const long long allocUi = setup.allocationCount ? setup.allocationCount() : 0;
  renderer->setResolutionScale(worldScale.scale());
  renderer->setDepthPrepass(setup.depthPrepass);
  renderer->drawWorld(*world, w, h, painter.covered());
  cost.worldScale = renderer->resolutionScale();
  cost.worldKept = renderer->keptPicture() ? 1.0f : 0.0f;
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
  impl->worldScale = ResolutionScale(setup.frameBudget);
  impl->worldScale.fix(setup.worldScale);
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
  if (impl_->session->open(o.firstScene, o.level)) return true;
  impl_->fatal = impl_->log.recentError(1e9);
  return false;
}

bool Game::frame(double dt) {
  Impl& g = *impl_;
  const auto started = Clock::now();
  g.window.drawableSize(g.w, g.h);
  int unitsW = 0, unitsH = 0;
  g.window.windowSize(unitsW, unitsH);
  g.pixelsPerUnit = pixelsPerWindowUnit(unitsW, unitsH, g.w, g.h);
  g.session->setCanvas(g.w, g.h);
  g.handleEvents();
  const double physicsBefore = g.timed.seconds;
  auto t0 = Clock::now();
  g.session->frame(std::clamp(dt, 0.0, 0.1));
  g.cost.physics = g.timed.seconds - physicsBefore;
  g.cost.scripts = std::chrono::duration<double>(Clock::now() - t0).count() - g.cost.physics;
  g.draw();
  // The next frame's world is drawn at the scale that keeps the frame's work within its budget;
  // a new scene's first frames (its loading, its pictures' first use) do not count.
  if (g.settling > 0) --g.settling;
  else g.worldScale.frameTook(std::chrono::duration<double>(Clock::now() - started).count());
  return !g.quit && !g.world->quitRequested() && !g.device->quitRequested();
}

const FrameCost& Game::lastFrameCost() const { return impl_->cost; }
const Rect& Game::mirrorFrame() const { return impl_->session->mirrorFrame(); }

void Game::pushClick(Vec2 canvasPoint, bool down) {
  float s = impl_->session->screen().canvas().scale;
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
void Game::setScriptedDrive(std::optional<DriveInput> input) { impl_->session->setScriptedDrive(input); }
void Game::setAutopilot(bool on) { impl_->session->setAutopilot(on); }
World& Game::world() { return *impl_->world; }
const UiScreen& Game::screen() const { return impl_->session->screen(); }
const std::vector<UiSystem::DrawnText>& Game::drawnTexts() const { return impl_->ui->drawnTexts(); }
ObjectId Game::focusedWidget() const { return impl_->session->focusedWidget(); }
GameSession& Game::session() { return *impl_->session; }
void Game::finishDrawing() { glFinish(); }
BulletPhysics& Game::physics() { return impl_->physics; }
HouseAds& Game::ads() { return impl_->session->ads(); }
OpenAlAudio* Game::audio() { return impl_->audio.get(); }
GameLog& Game::log() { return impl_->log; }
SdlDevice& Game::device() { return *impl_->device; }
double Game::physicsSeconds() const { return impl_->timed.seconds; }
long long Game::physicsSteps() const { return impl_->timed.steps; }
const std::string& Game::dataFolder() const { return impl_->dataFolder; }
bool Game::vsync() const { return impl_->window.vsync(); }

void shutdownVideo() { SDL_Quit(); }

}  // namespace kovel
