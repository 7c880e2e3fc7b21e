/*
 * Plays the game without a window from text commands. runHeadless() sets up the trace, the
 * settings and a Session, then feeds a script to runScript(), which hands each line to command()
 * and on to one method per kind of command. UI and button commands go through the GameSession's
 * input path, while others act on the world directly. Most of them take no game time themselves:
 * frames pass only in "run" and "frames". A command that fails returns false with its reason in
 * `error`, and that ends the script.
 */
#include "runner/Session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "driving/LevelState.h"
#include "driving/Traffic.h"
#include "platform/ScriptType.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"
#include "game/GameScripts.h"
#include "game/Options.h"
#include "game/TraceOutput.h"
#include "store/SqliteSettings.h"

namespace kovel {

Session::Session(std::string scenesDir, std::unique_ptr<Settings> settings, double step, const ScriptRegistry& scripts,
                 bool echoLog, SessionPhysics physics)
    : services_(settings ? std::move(settings) : std::make_unique<MemorySettings>(), "", echoLog),
      scenes_(std::move(scenesDir), scripts),
      step_(secondsToTicks(step)),
      physics_(std::move(physics)) {
  Services s = services_.services();
  // Replaces the headless services' own NoPhysics; the backend is a plain pointer here.
  if (physics_.backend) s.physics = physics_.backend;
  SessionHost host;
  // Left empty without a drive function, so the host can tell that no car can be driven. The
  // lambda calls through this session's physics_, since the parameter has been moved from.
  if (physics_.drive)
    host.vehicle = [this](const DriveInput& d) { physics_.drive(d); };
  host.car = physics_.car;
  host.clearWay = physics_.clearWay;
  game_ = std::make_unique<GameSession>(s, &scenes_, "", std::move(host));
  game_->setCanvas(kScreenWidth, kScreenHeight);
}

Session::~Session() {
  // A dependency check may still be running on its worker thread and may call back into the game,
  // so it has to finish before the game goes.
  services_.analytics.join();
  // The game uses services_, scenes_ and physics_, and is dropped while they are all still there.
  game_.reset();
}

bool Session::open(const std::string& scene, std::optional<int> level, std::optional<unsigned> seed) {
  return game_->open(scene, level, seed);
}

void Session::frames(long long n) {
  // Asked before each frame, so a quit during one frame stops the next. Each frame lasts the same
  // fixed step, whatever the real time taken.
  for (long long i = 0; i < n && !world().quitRequested(); ++i) game_->frame(ticksToSeconds(step_));
}

namespace {
std::vector<std::string> words(const std::string& line) {
  // Splits at whitespace with no quoting, so a path with a space in it cannot be given. Texts that
  // may hold spaces are taken from the line with rest().
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

bool number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole word must be a number: "1.5x" fails at the "x", and "nan" and "inf" fail as not
  // finite. `out` is written even on failure, so callers test the result first.
  return !s.empty() && *end == '\0' && std::isfinite(out);
}

bool integer(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  // Whole decimal numbers only: "12.0" stops at the point and is refused.
  return !s.empty() && *end == '\0';
}

// Everything after the first `n` words, as written.
std::string rest(const std::string& line, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    // Each turn skips the blanks before a word, then the word. For "set name string  Ann  Lee" and
    // n = 3 the result is "Ann  Lee": the blanks before it go, those inside it stay. With n words
    // or fewer the result is "".
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? "" : line.substr(pos);
}
}  // namespace

bool Session::command(const std::string& raw, std::string& error) {
  std::string line = raw;
  // getline() leaves the carriage return of a script saved with Windows line ends.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  Words w = words(line);
  // Blank lines and "#" comments succeed without doing anything. words() yields no empty word, so
  // the first character can be read.
  if (w.empty() || w[0][0] == '#') return true;
  const std::string& cmd = w[0];
  if (cmd == "run" || cmd == "frames") return runFrames(w, error);
  if (cmd == "press") return press(w, error);
  if (cmd == "slide") return slide(w, error);
  if (cmd == "type") return type(w, line, error);
  if (cmd == "call") return call(w, error);
  if (cmd == "enter" || cmd == "exit" || cmd == "collide") return contact(w, error);
  if (cmd == "pointer") return pointer(w, error);
  if (cmd == "drive") return drive(w, line, error);
  if (cmd == "autopilot") return autopilot(w, error);
  if (cmd == "indicate") {
    // The comma form used throughout sets the message and returns false in one statement.
    if (w.size() != 2 || (w[1] != "left" && w[1] != "right")) return error = "usage: indicate left|right", false;
    // The player's car, as the physics takes it: the one tagged Player.
    CarController* car = nullptr;
    world().forEachRoot([&](Object& root) {
      root.forEach([&](Object& o) {
        // The first tagged object with a CarController wins, kept objects before the scene's;
        // hidden ones count too.
        if (!car && o.tag() == "Player") car = o.get<CarController>();
      });
    });
    if (!car) return error = "indicate: no player's car in the scene", false;
    // Once the car is over the command is accepted but changes nothing.
    if (!car->over()) car->indicators.toggle(w[1] == "left" ? Signal::Left : Signal::Right);
    return true;
  }
  if (cmd == "set") return set(w, line, error);
  if (cmd == "key" || cmd == "pad") return button(w, error);
  if (cmd == "axis") return axis(w, error);
  if (cmd == "touch") return touch(w, error);
  error = "unknown command \"" + cmd + "\"";
  return false;
}

namespace {
bool usage(std::string& error, const char* text) {
  error = std::string("usage: ") + text;
  return false;
}
}  // namespace

Object* Session::object(const std::string& path, std::string& error) {
  Object* o = world().find(path);
  if (!o) error = "no object at \"" + path + "\"";
  return o;
}

bool Session::runFrames(const Words& w, std::string& error) {
  double d = 0;
  long long n = 0;
  if (w[0] == "run") {
    if (w.size() != 2) return usage(error, "run SECONDS");
    if (!number(w[1], d) || d < 0) return error = "run takes seconds, not \"" + w[1] + "\"", false;
    // Rounded to the nearest whole frame: at a step of 1/60 s, "run 0.5" is 30 frames, "run 0.01"
    // is one and "run 0.005" is none.
    frames(std::llround(d / ticksToSeconds(step_)));
  } else {
    if (w.size() != 2) return usage(error, "frames N");
    if (!integer(w[1], n) || n < 0) return error = "frames takes a count, not \"" + w[1] + "\"", false;
    frames(n);
  }
  return true;
}

void Session::pointerAt(PointerEvent::Kind kind, long long id, Vec2 p, Vec2 delta) {
  // Positions come in canvas units and are pushed in window pixels: at a scale of 2, (100, 50)
  // becomes (200, 100).
  const float s = game_->screen().canvas().scale;
  game_->push({kind, id, p * s, delta * s});
  // Applied event by event, so a press has taken effect before its release is pushed.
  game_->applyInput();
}

bool Session::press(const Words& w, std::string& error) {
  // A click at the centre of the button as drawn, through the window's hit test.
  if (w.size() != 2) return usage(error, "press PATH");
  Object* o = object(w[1], error);
  if (!o) return false;
  if (!o->get<Button>()) return error = w[1] + " has no button", false;
  // Also lays the screen out, which centreOf() below depends on.
  if (!reach(*o, error)) return false;
  Vec2 c = game_->screen().centreOf(o->id());
  pointerAt(PointerEvent::Down, kMousePointer, c);
  pointerAt(PointerEvent::Up, kMousePointer, c);
  return true;
}

bool Session::slide(const Words& w, std::string& error) {
  // A drag of the knob from where it stands to the value's place on the track.
  double d = 0;
  if (w.size() != 3) return usage(error, "slide PATH VALUE");
  Object* o = object(w[1], error);
  if (!o) return false;
  auto* s = o->get<Slider>();
  if (!s) return error = w[1] + " has no slider", false;
  if (!number(w[2], d)) return error = "slide takes a number, not \"" + w[2] + "\"", false;
  if (!reach(*o, error)) return false;
  const UiScreen::Box* box = game_->screen().boxOf(o->id());
  if (!box) return error = "a click cannot reach " + w[1], false;
  const Rect track = UiPointer::sliderTrack(box->rect);
  const float range = s->maximum() - s->minimum();
  auto at = [&](float value) {
    // A value outside the slider's limits is clamped to the end of the track. On a track from x =
    // 100, 200 wide, with limits 0 to 10, the value 2.5 gives t = 0.25 and x = 150. Equal limits
    // would divide by zero, so they give the left end.
    float t = range > 0 ? std::clamp((value - s->minimum()) / range, 0.0f, 1.0f) : 0.0f;
    return Vec2(track.x + t * track.w, track.y + track.h / 2);
  };
  // Both ends are worked out before the first event, since the press itself may already change the
  // slider's value.
  Vec2 from = at(s->value()), to = at(static_cast<float>(d));
  pointerAt(PointerEvent::Down, kMousePointer, from);
  pointerAt(PointerEvent::Move, kMousePointer, to, to - from);
  pointerAt(PointerEvent::Up, kMousePointer, to);
  return true;
}

bool Session::type(const Words& w, const std::string& line, std::string& error) {
  // A click into the field, what it holds taken back, the text typed and Enter.
  if (w.size() < 2) return usage(error, "type PATH TEXT");
  Object* o = object(w[1], error);
  if (!o) return false;
  auto* t = o->get<Text>();
  if (!t) return error = w[1] + " has no text", false;
  if (!reach(*o, error)) return false;
  Vec2 c = game_->screen().centreOf(o->id());
  pointerAt(PointerEvent::Down, kMousePointer, c);
  pointerAt(PointerEvent::Up, kMousePointer, c);
  // The click is what opens the field; if no editing began, the keys below would go elsewhere.
  if (!game_->editing()) return error = w[1] + " takes no typing", false;
  const InputName backspace{InputName::Key, "Backspace"}, enter{InputName::Key, "Return"};
  std::size_t held = 0;  // code points, as Backspace takes them
  // Counts the bytes that do not continue a UTF-8 character: "né" is three bytes but two code
  // points, so two Backspaces.
  for (unsigned char ch : t->text()) held += (ch & 0xC0) != 0x80;
  for (; held > 0; --held) {
    game_->pushButton(backspace, true);
    game_->pushButton(backspace, false);
  }
  // Taken from the raw line to keep inner spaces. With no text given the field is just emptied and
  // Enter pressed.
  std::string text = rest(line, 2);
  if (!text.empty()) game_->pushText(text);
  game_->pushButton(enter, true);
  game_->pushButton(enter, false);
  // The Backspaces, the text and Enter are all queued by now and are applied together, in that
  // order.
  game_->applyInput();
  return true;
}

bool Session::call(const Words& w, std::string& error) {
  if (w.size() != 3 && w.size() != 4) return usage(error, "call PATH SCRIPT.OPERATION [ARG]");
  Object* o = object(w[1], error);
  if (!o) return false;
  std::size_t dot = w[2].find('.');
  if (dot == std::string::npos) return error = "call needs SCRIPT.OPERATION, not \"" + w[2] + "\"", false;
  std::string scriptName = w[2].substr(0, dot), opName = w[2].substr(dot + 1);
  Script* script = nullptr;
  // With two scripts of the same type on the object, the last one is called.
  for (auto* s : o->getAll<Script>())
    if (s->typeName() == scriptName) script = s;
  if (!script) return error = w[1] + " has no script " + scriptName, false;
  const OpDesc* op = script->type()->op(opName);
  if (!op) return error = scriptName + " has no operation " + opName, false;
  OpArg arg;
  if (op->arg == ArgKind::None && w.size() != 3) return error = w[2] + " takes no argument", false;
  // integer() fills `arg.i` as part of the test, so the argument is ready once this passes.
  if (op->arg == ArgKind::Int && (w.size() != 4 || !integer(w[3], arg.i)))
    return error = w[2] + " takes an integer argument", false;
  if (op->arg == ArgKind::String) {
    if (w.size() != 4) return error = w[2] + " takes a string argument", false;
    // A single word: a string argument cannot hold spaces here.
    arg.s = w[3];
  }
  // A scene fault in the operation is logged by the world and the command still succeeds, as the
  // script file itself was right.
  world().guarded(*script, [&] { op->call(*script, arg); });
  return true;
}

bool Session::contact(const Words& w, std::string& error) {
  if (w.size() != 3) return usage(error, "enter|exit|collide PATH OTHER");
  Object* a = object(w[1], error);
  if (!a) return false;
  Object* b = object(w[2], error);
  if (!b) return false;
  // Only queued: nobody is told until a later "run" or "frames" reaches a physics step.
  world().queueContact(w[0] == "enter"  ? ContactKind::Enter
                       : w[0] == "exit" ? ContactKind::Exit
                                        : ContactKind::Collision,
                       *a, *b);
  return true;
}

bool Session::pointer(const Words& w, std::string& error) {
  double d = 0;
  // Writes to the world's input directly, without a position or a hit test, unlike "press" and
  // "touch".
  Input& in = world().input();
  if (w.size() == 2 && w[1] == "down") {
    game_->holdPointer(pointerHeld_ = true);
    in.pointerWentDown = true;
  } else if (w.size() == 2 && w[1] == "up") {
    game_->holdPointer(pointerHeld_ = false);
    in.pointerWentUp = true;
  } else if (w.size() == 3 && w[1] == "move" && number(w[2], d)) {
    // Moves add up until the input is next read, so two moves of 5 count as 10.
    in.mouseX += static_cast<float>(d);
  } else {
    return usage(error, "pointer down | pointer up | pointer move DX");
  }
  return true;
}

bool Session::drive(const Words& w, const std::string& line, std::string& error) {
  if (w.size() != 4) return usage(error, "drive THROTTLE BRAKE STEER");
  double v[3];
  for (int i = 0; i < 3; ++i)
    if (!number(w[i + 1], v[i]) || v[i] < (i == 1 ? 0 : -1) || v[i] > 1)
      return error = "drive takes throttle -1..1, brake 0..1 and steer -1..1, not \"" + rest(line, 1) + "\"", false;
  // Asked after the numbers, so a badly written command is reported as such in either case.
  if (!physics_.drive) return error = "drive needs the car's physics (--physics bullet)", false;
  game_->setScriptedDrive(DriveInput{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), false});
  return true;
}

bool Session::autopilot(const Words& w, std::string& error) {
  if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return usage(error, "autopilot on|off");
  if (!physics_.drive) return error = "autopilot needs the car's physics (--physics bullet)", false;
  game_->setAutopilot(w[1] == "on");
  return true;
}

bool Session::set(const Words& w, const std::string& line, std::string& error) {
  double d = 0;
  long long n = 0;
  if (w.size() < 3) return usage(error, "set KEY int|float|string VALUE");
  const std::string& key = w[1];
  const std::string& kind = w[2];
  if (kind == "int" && w.size() == 4 && integer(w[3], n)) world().settings().setInt(key, static_cast<int>(n));
  else if (kind == "float" && w.size() == 4 && number(w[3], d)) world().settings().setFloat(key, static_cast<float>(d));
  else if (kind == "string") world().settings().setString(key, rest(line, 3));
  else return usage(error, "set KEY int|float|string VALUE");
  return true;
}

bool Session::button(const Words& w, std::string& error) {
  // A key or pad button as the window's devices name it, through the binding table.
  const bool key = w[0] == "key";
  if (w.size() != 3 || (w[2] != "down" && w[2] != "up" && w[2] != "tap"))
    return usage(error, key ? "key NAME down|up|tap" : "pad BUTTON down|up|tap");
  auto in = parseInput((key ? "key:" : "pad:") + w[1]);
  if (!in) return error = std::string(key ? "no key " : "no pad button ") + "\"" + w[1] + "\"", false;
  // "tap" is neither "up" nor "down", so it passes both tests and pushes a press and then a
  // release, applied together below.
  if (w[2] != "up") game_->pushButton(*in, true);
  if (w[2] != "down") game_->pushButton(*in, false);
  game_->applyInput();
  return true;
}

bool Session::axis(const Words& w, std::string& error) {
  double v = 0;
  if (w.size() != 3) return usage(error, "axis NAME VALUE");
  // Parsed only to check the name; setAxis() takes it without the prefix.
  if (!parseInput("axis:" + w[1])) return error = "no axis \"" + w[1] + "\"", false;
  if (!number(w[2], v) || v < -1 || v > 1) return error = "axis takes a value -1..1, not \"" + w[2] + "\"", false;
  game_->setAxis(w[1], static_cast<float>(v));
  return true;
}

bool Session::touch(const Words& w, std::string& error) {
  // A finger at X Y, reference pixels of the 1280x720 canvas from its top-left corner.
  double x = 0, y = 0;
  if (w.size() != 4 || !number(w[1], x) || !number(w[2], y) || (w[3] != "down" && w[3] != "move" && w[3] != "up"))
    return usage(error, "touch X Y down|move|up");
  constexpr long long kFinger = 1;
  // Commands count y from the top, the canvas from the bottom: on a canvas 720 high, y = 20
  // becomes 700.
  Vec2 p(static_cast<float>(x), static_cast<float>(kScreenHeight - y));
  PointerEvent::Kind kind = w[3] == "down" ? PointerEvent::Down : w[3] == "up" ? PointerEvent::Up : PointerEvent::Move;
  // Only a move carries a distance, measured from the last touch command: from X 100 to X 130 on
  // the same Y gives (30, 0).
  pointerAt(kind, kFinger, p, kind == PointerEvent::Move ? p - touchAt_ : Vec2(0.0f));
  touchAt_ = p;
  return true;
}

bool Session::reach(const Object& o, std::string& error) {
  // Laid out anew, as earlier commands may have changed what is shown since the last frame.
  game_->layoutScreen();
  std::string why;
  if (game_->screen().reachable(world(), o, why)) return true;
  error = "a click cannot reach " + why;
  return false;
}

bool Session::runScript(std::istream& in, std::string& error) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so the number in the message matches the script as an
    // editor shows it.
    ++number;
    std::string why;
    if (!command(line, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    // A quit ends the script early and counts as success; the commands after it are not read.
    if (world().quitRequested()) break;
  }
  return true;
}

int runHeadless(const Options& o, SessionPhysics physics) {
  // Returns 2 when the run cannot be set up as asked or the script fails, 1 when the scene does
  // not open or the trace cannot be written, and 0 otherwise.
  if (o.physics != "none" && !physics.backend) {
    std::cerr << "kovel: this build has no " << o.physics << " physics\n";
    return 2;
  }
  // Made before the session, so it outlives every line the session traces.
  TraceOutput trace;
  if (std::string why; !trace.open(o.tracePath, why)) {
    std::cerr << "kovel: " << why << "\n";
    return 2;
  }
  std::string problem;
  // Without a path the store lives in memory and is gone after the run.
  auto settings = openSettingsStore(o.settingsPath.empty() ? ":memory:" : o.settingsPath, problem);
  Session session(o.scenesDir, std::move(settings), o.step, gameScripts(), true, std::move(physics));
  if (!o.assetsDir.empty()) session.world().setPagesFolder(o.assetsDir + "/pages");
  trace.attach(session.world(), false);
  // Held back until the trace is attached, so that the problem shows up there as well as in the
  // log.
  if (!problem.empty()) session.world().error(problem);

  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (o.scriptPath == "-") {
    script = &std::cin;
  } else if (!o.scriptPath.empty()) {
    // Opened before the scene, so an unreadable script ends the run before any frame is played.
    scriptFile.open(o.scriptPath);
    if (!scriptFile) {
      std::cerr << "kovel: cannot read the script " << o.scriptPath << "\n";
      return 2;
    }
    script = &scriptFile;
  }

  if (!session.open(o.firstScene, o.level, o.seed)) return 1;
  std::string error;
  // Without a script one frame is run, and the comma makes that count as success.
  bool ok = script ? session.runScript(*script, error) : (session.frames(1), true);
  traceTraffic(session.world());
  // Events logged by the analytics worker belong in the trace, so it has to finish before the
  // flush.
  session.services().analytics.join();
  if (!trace.flush()) {
    std::cerr << "kovel: " << trace.failure() << "\n";
    return 1;
  }
  // Reported after the flush, so a script that failed still leaves its trace up to that point. If
  // the trace fails as well, its code 1 is the one returned.
  if (!ok) {
    std::cerr << "kovel: script " << (o.scriptPath == "-" ? "(standard input)" : o.scriptPath) << ", " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace kovel
