// What the page around the web build asks of the running game: where a widget is drawn (the
// browser tests click there with real mouse and touch events) and which START ENGINE button is up.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include <memory>

#include "driving/Autopilot.h"
#include "driving/LevelRun.h"
#include "app/Game.h"
#include "engine/UiDriveControls.h"
#include "app/WebPage.h"
#include "platform/Language.h"
#include "platform/Object.h"
#include "platform/UiScreen.h"
#include "platform/World.h"

namespace kovel {
namespace {
Game* g_game = nullptr;
std::string g_answer;
// A careful driver's eyes, for the tests whose hands are the browser's keys and touches: it
// watches every frame and says what it would do, and drives nothing.
std::unique_ptr<Autopilot> g_eyes;
Autopilot::Answer g_seen;
bool g_engineUp = false;  // a START ENGINE button was up at the last frame

// A point of the canvas (its units, from the bottom left) as "X Y" in its pixels from the top left.
const char* pixelsOf(Vec2 c) {
  float s = g_game->screen().canvas().scale;
  char text[64];
  std::snprintf(text, sizeof text, "%ld %ld", std::lround(c.x * s), std::lround(g_game->height() - c.y * s));
  g_answer = text;
  return g_answer.c_str();
}
}  // namespace

void setPageGame(Game* game) {
  g_game = game;
  g_eyes.reset();
}

void pageFrameDone() {
  if (!g_game) return;
  if (g_eyes) g_seen = g_eyes->drive(g_game->world(), static_cast<float>(g_game->world().frameTime()));
  // START ENGINE pressed: the page goes full screen and turns to landscape where it may.
  bool engineUp = !shownEngineButton(g_game->world()).empty();
  if (g_engineUp && !engineUp) EM_ASM({ if (Module.kovelEngineStarted) Module.kovelEngineStarted(); });
  g_engineUp = engineUp;
}


}  // namespace kovel

extern "C" {

// "X Y" of the centre of the widget at `path` in the canvas's pixels from its top left, when a
// click there reaches it; empty otherwise.
EMSCRIPTEN_KEEPALIVE const char* kovel_widget_centre(const char* path) {
  using namespace kovel;
  g_answer.clear();
  if (!g_game) return g_answer.c_str();
  World& world = g_game->world();
  Object* o = world.find(path);
  if (!o || !o->shown() || !g_game->screen().reachable(world, *o)) return g_answer.c_str();
  return pixelsOf(g_game->screen().centreOf(o->id()));
}

// Turns the watching driver on (1) or off (0).
EMSCRIPTEN_KEEPALIVE void kovel_watch(int on) {
  kovel::g_eyes = on ? std::make_unique<kovel::Autopilot>() : nullptr;
  kovel::g_seen = {};
}

// "THROTTLE BRAKE STEER BRAKEBUTTON WAYBACK": what the watching driver would do now.
EMSCRIPTEN_KEEPALIVE const char* kovel_watched() {
  const auto& a = kovel::g_seen;
  char text[96];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %d %d", a.controls.throttle, a.controls.brake, a.controls.steer,
                a.pressBrakeButton ? 1 : 0, a.pressWayBack ? 1 : 0);
  kovel::g_answer = text;
  return kovel::g_answer.c_str();
}

// "X Y" of the centre of the on-screen control `index` (gas, brake, left, right, wheel) in the
// canvas's pixels from its top left, as the current control scheme lays them out.
EMSCRIPTEN_KEEPALIVE const char* kovel_control_centre(int index) {
  using namespace kovel;
  g_answer.clear();
  if (!g_game || index < 0 || index >= UiDriveControls::kControls) return kovel::g_answer.c_str();
  Rect rects[UiDriveControls::kControls];
  UiDriveControls::layout(g_game->world().controlScheme(), g_game->screen().canvas(), rects);
  return pixelsOf(rects[index].centre());
}

// Pauses a lesson being driven, as its pause button does (the page hidden, the phone turned to
// portrait); nothing where there is no pause button to press.
EMSCRIPTEN_KEEPALIVE int kovel_pause() {
  using namespace kovel;
  if (!g_game) return 0;
  World& world = g_game->world();
  Object* pause = world.find("DriveCanvas/ControllerButtons/Pause");
  if (!pause || !pause->shown() || !g_game->screen().reachable(world, *pause)) return 0;
  Vec2 at = g_game->screen().centreOf(pause->id());
  g_game->pushClick(at, true);
  g_game->pushClick(at, false);
  return 1;
}

// The player's car's heading in degrees (about the vertical, 0 along +z), for the tests that
// steer it; 0 with no car.
EMSCRIPTEN_KEEPALIVE float kovel_heading() {
  using namespace kovel;
  Object* car = g_game ? g_game->world().find("PlayerCar") : nullptr;
  if (!car) return 0;
  Vec3 ahead = car->rotation() * Vec3(0, 0, 1);
  return std::atan2(ahead.x, ahead.z) * 57.29578f;
}

// The careful driver takes the car (1) or gives it back (0): the tests whose subject is what a
// finished lesson leaves behind.
EMSCRIPTEN_KEEPALIVE void kovel_autopilot(int on) {
  if (kovel::g_game) kovel::g_game->setAutopilot(on != 0);
}

// The page's own notes, by the page's name for each, in the game's language.
struct PageNote {
  const char* name;
  const char* text;
};
constexpr PageNote kPageNotes[] = {
    {"storage", N_("Progress cannot be kept: this browser refuses the game its storage. The game plays on.")},
    {"font", N_("The Japanese font could not be fetched: the texts stay in English.")},
    {"fetching-font", N_("Fetching the Japanese font...")},
    {"tilt", N_("Tilt steering")},
    {"landscape", N_("Turn the phone sideways to drive.")},
    {"stopped", N_("The game stopped.")},
};

// "CODE DIRECTION TEXT" (tab-separated: the game's language as the page's lang attribute wants
// it, "rtl" or "ltr", the note in that language); empty for a name the page does not have.
EMSCRIPTEN_KEEPALIVE const char* kovel_page_note(const char* name) {
  using namespace kovel;
  g_answer.clear();
  if (!g_game) return g_answer.c_str();
  for (const PageNote& n : kPageNotes) {
    if (std::string_view(n.name) != name) continue;
    const Language& l = languageOf(storedLanguage(g_game->world().settings()));
    std::string code = l.code;
    if (auto u = code.find('_'); u != std::string::npos) code[u] = '-';
    g_answer = code + (l.rightToLeft ? "\trtl\t" : "\tltr\t") + translate(l.code, n.text);
  }
  return g_answer.c_str();
}

// The path of the START ENGINE button shown now, or empty.
EMSCRIPTEN_KEEPALIVE const char* kovel_engine_button() {
  kovel::g_answer = kovel::g_game ? kovel::shownEngineButton(kovel::g_game->world()) : "";
  return kovel::g_answer.c_str();
}
}
#endif
