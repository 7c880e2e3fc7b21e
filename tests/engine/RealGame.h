#pragma once
// The game as shipped (its scene files and scripts) in a small offscreen window, driven by SDL
// events as a player drives it, with its trace kept: for the tests that visit every screen.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "driving/LevelRun.h"
#include "driving/LevelState.h"
#include "app/Game.h"
#include "platform/HouseAds.h"
#include "platform/UiDriveControls.h"
#include "platform/Script.h"
#include "platform/Settings.h"
#include "platform/UiScreen.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel::test {

struct RealGame {
  std::unique_ptr<Game> game;
  std::vector<std::string> trace;
  std::string skipReason;
  int w = 320, h = 180;

  // Opens a w x h window on the main menu, with nothing stored unless `settingsPath` names a
  // file. False (with skipReason) when there is no GL ES 3 context.
  bool open(int width = 320, int height = 180, const std::string& settingsPath = ":memory:") {
    w = width;
    h = height;
    GameSetup s = shippedGame(width, height);
    s.options.settingsPath = settingsPath;
    s.options.firstScene = scenes::kMainMenu;
    s.openLinks = false;
    std::string error;
    game = Game::create(s, error);
    if (!game) {
      skipReason = "no OpenGL ES 3 context on the offscreen driver: " + error;
      return false;
    }
    game->world().setTrace([this](const std::string& line) { trace.push_back(line); });
    bool ok = game->openFirstScene();
    frames(1);
    return ok;
  }

  // Opens `scene` at `level` as a new player finds it: nothing stored, the first control scheme,
  // no advert up.
  void reopen(const std::string& scene, int level) {
    World& world = game->world();
    std::vector<std::string> keys;
    for (auto& [key, value] : world.settings().values()) keys.push_back(key);
    for (const std::string& key : keys) world.settings().remove(key);
    world.setControlScheme(ControlScheme::TouchButtons);
    HouseAds& ads = game->ads();
    ads.closeInterstitial();
    for (AdOp op : {AdOp::HideTopLeft, AdOp::HideTopRight, AdOp::HideBottomLeft}) ads.request(op);
    LevelNO = level;
    world.loadScene(scene);
    frames(2);
  }

  // The window at another size, as a player drags its corner; the next frame lays out for it.
  void resize(int width, int height) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
    w = width;
    h = height;
    frames(1);
  }

  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) game->frame(dt);
  }
  // Frames of `dt` until START ENGINE shows, for at most `seconds` of game time: its path, or
  // "" when it never showed. A frame is run first, so that a scene just asked for has opened.
  std::string engineButton(double seconds, double dt = 1.0 / 60) {
    std::string button;
    for (int i = 0; i < std::lround(seconds / dt) && button.empty(); ++i) {
      frames(1, dt);
      button = shownEngineButton(game->world());
    }
    return button;
  }
  // Game time in frames of 0.1 s (the longest the game takes in one frame).
  void run(double seconds) { frames(static_cast<int>(std::lround(seconds / 0.1)), 0.1); }

  Object& find(const std::string& path) const {
    Object* o = game->world().find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }

  // Starts a registered operation of a script, as the runner's `call` does.
  void call(const std::string& path, const std::string& script, const std::string& op) {
    Object& o = find(path);
    for (Script* s : o.getAll<Script>())
      if (s->typeName() == script) {
        const OpDesc* d = s->type()->op(op);
        if (!d) throw std::runtime_error(script + " has no operation " + op);
        game->world().guarded(*s, [&] { d->call(*s, OpArg{}); });
        return;
      }
    throw std::runtime_error(path + " has no script " + script);
  }

  // A canvas point (reference pixels, y up) in window pixels (y down).
  SDL_Point window(Vec2 p) const {
    float s = game->screen().canvas().scale;
    return {static_cast<int>(std::lround(p.x * s)), static_cast<int>(std::lround(h - p.y * s))};
  }
  // A click of the left mouse button at a canvas point: down, a frame, up, and a frame more for
  // what it opened to be laid out.
  void clickAt(Vec2 canvasPoint) {
    SDL_Point at = window(canvasPoint);
    GameFixture::mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    frames(1);
    GameFixture::mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
    frames(2);
  }
  // At the centre of the object as last drawn.
  void click(const std::string& path) { clickAt(game->screen().centreOf(find(path).id())); }
  void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    frames(1);
  }
  // A key held down or let go, as the driving keys are: the keyboard's state follows its scancode.
  static void hold(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    SDL_PushEvent(&e);
  }
  void padButton(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(b);
    e.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    frames(1);
  }

  // Trace lines from `from` on that contain `text`.
  bool traced(std::size_t from, const std::string& text) const {
    for (std::size_t i = from; i < trace.size(); ++i)
      if (trace[i].find(text) != std::string::npos) return true;
    return false;
  }
  std::string errorsSince(std::size_t from) const {
    std::string s;
    for (std::size_t i = from; i < trace.size(); ++i)
      if (trace[i].find(" error ") != std::string::npos) s += trace[i] + "\n";
    return s;
  }

  // The topmost modal backdrop on screen (a widget that stops the pointer and is no control),
  // as an index into the boxes; -1 for none.
  int modalIndex() const {
    const auto& boxes = game->screen().boxes();
    for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i) {
      if (boxes[i].filter != PointerFilter::Stop) continue;
      Object* o = game->world().objectById(boxes[i].id);
      if (o && !interactiveWidget(*o)) return i;
    }
    return -1;
  }
  // The shown buttons, pressable or not, in draw order.
  std::vector<Object*> shownButtons() const {
    std::vector<Object*> out;
    for (const UiScreen::Box& b : game->screen().boxes())
      if (Object* o = game->world().objectById(b.id); o && o->shown() && o->get<Button>()) out.push_back(o);
    return out;
  }
  // The shown, pressable buttons no modal panel covers (those drawn above the topmost modal
  // backdrop or inside it), by path.
  std::set<std::string> pressableButtons() const {
    const auto& boxes = game->screen().boxes();
    int modal = modalIndex();
    Object* backdrop = modal >= 0 ? game->world().objectById(boxes[modal].id) : nullptr;
    std::set<std::string> out;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
      Object* o = game->world().objectById(boxes[i].id);
      Button* b = o ? o->get<Button>() : nullptr;
      if (!b || !b->pressable() || !o->shown()) continue;
      bool inside = false;
      for (const Object* p = o; p && backdrop && !inside; p = p->parent()) inside = p == backdrop;
      if (i > modal || inside) out.insert(o->path());
    }
    return out;
  }

  // The house panels on screen as drawn, canvas reference pixels.
  std::vector<std::pair<std::string, Rect>> shownTips() const {
    static const char* const names[] = {"top-left tip", "top-right tip", "bottom-left tip"};
    std::vector<std::pair<std::string, Rect>> out;
    for (int s = 0; s < HouseAds::kSlots; ++s) {
      auto slot = static_cast<HouseAds::Slot>(s);
      if (game->ads().shown(slot) && game->ads().placed(slot).w > 0) out.push_back({names[s], game->ads().placed(slot)});
    }
    return out;
  }
  // The on-screen driving controls while they are live, where the window puts them.
  std::vector<std::pair<std::string, Rect>> driveControls() const {
    static const char* const names[] = {"gas pedal",      "brake pedal",    "left arrow",         "right arrow",
                                        "steering wheel", "left indicator", "right indicator"};
    static_assert(std::size(names) == UiDriveControls::kControls);
    std::vector<std::pair<std::string, Rect>> out;
    if (!game->screen().driveControlsLive()) return out;
    Rect r[UiDriveControls::kControls];
    UiDriveControls::layout(game->world().controlScheme(), game->screen().canvas(), r);
    for (int c = 0; c < UiDriveControls::kControls; ++c)
      if (r[c].w > 0 && r[c].h > 0) out.push_back({names[c], r[c]});
    return out;
  }

  // What takes a click at `p` before the widget at `path` could: the advert card, a house
  // panel, a driving control, or what the hit test finds. Empty when nothing does.
  std::string inTheWay(const std::string& path, Vec2 p) const {
    if (game->ads().interstitialOpen()) return "the full-screen advert card";
    for (auto& [name, r] : shownTips())
      if (r.contains(p)) return "the " + name;
    for (auto& [name, r] : driveControls())
      if (r.contains(p)) return "the " + name;
    std::string why;
    Object* o = game->world().find(path);
    if (o && !game->screen().reachable(game->world(), *o, why)) return why;
    return "";
  }
};

}  // namespace kovel::test
