#include "runner/Session.h"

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
#include "runner/GameScripts.h"
#include "runner/Options.h"
#include "runner/TraceOutput.h"
#include "store/SqliteSettings.h"

namespace kovel {

namespace {
// The player's car, as the physics takes it: the one tagged Player.
CarController* playersCar(World& world) {
  CarController* car = nullptr;
  world.forEachRoot([&](Object& root) {
    root.forEach([&](Object& o) {
      if (!car && o.tag() == "Player") car = o.get<CarController>();
    });
  });
  return car;
}
}  // namespace

Session::Session(std::string scenesDir, std::unique_ptr<Settings> settings, double step, const ScriptRegistry& scripts,
                 bool echoLog, SessionPhysics physics)
    : services_(settings ? std::move(settings) : std::make_unique<MemorySettings>(), "", echoLog),
      scenes_(std::move(scenesDir), scripts),
      step_(secondsToTicks(step)),
      physics_(std::move(physics)) {
  Services s = services_.services();
  if (physics_.backend) s.physics = physics_.backend;
  world_ = std::make_unique<World>(s, scenes_);
}

Session::~Session() {
  services_.analytics.join();
  world_.reset();
}

bool Session::open(const std::string& scene, std::optional<int> level) {
  if (level) LevelNO = *level;
  return world_->openScene(scene);
}

void Session::frames(long long n) {
  for (long long i = 0; i < n && !world_->quitRequested(); ++i) {
    world_->input().pointerHeld = pointerHeld_;
    driveCar();
    world_->frame(step_);
  }
}

void Session::driveCar() {
  if (!physics_.drive) return;
  if (!autopilot_) return physics_.drive(held_);
  auto answer = autopilot_->drive(*world_, static_cast<float>(ticksToSeconds(step_) * world_->timeScale()));
  physics_.drive(answer.controls);
  // The stalk, as the player's key works it.
  if (answer.indicate)
    if (CarController* car = playersCar(*world_); car && car->indicators.signal() != *answer.indicate)
      car->indicators.set(*answer.indicate);
  // The on-screen BRAKE, clicked where it is drawn, as a touch player presses it.
  Object* brake = world_->find(kBrakeButton);
  std::string notThere;
  if (answer.pressBrakeButton && brake && reach(*brake, notThere)) {
    Vec2 c = screen_.centreOf(brake->id());
    pointer_.down(*world_, screen_, kRunnerPointer, c);
    pointer_.up(*world_, screen_, kRunnerPointer, c);
  }
  // BACK TO THE ROAD, clicked as well.
  Object* wayBack = answer.pressWayBack ? world_->find(kWayBackButton) : nullptr;
  if (wayBack && reach(*wayBack, notThere)) {
    Vec2 c = screen_.centreOf(wayBack->id());
    pointer_.down(*world_, screen_, kRunnerPointer, c);
    pointer_.up(*world_, screen_, kRunnerPointer, c);
  }
}

namespace {
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

bool number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0' && std::isfinite(out);
}

bool integer(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && *end == '\0';
}

// Everything after the first `n` words, as written.
std::string rest(const std::string& line, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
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
  if (!line.empty() && line.back() == '\r') line.pop_back();
  auto w = words(line);
  if (w.empty() || w[0][0] == '#') return true;
  const std::string& cmd = w[0];
  auto object = [&](const std::string& path) -> Object* {
    Object* o = world_->find(path);
    if (!o) error = "no object at \"" + path + "\"";
    return o;
  };
  auto need = [&](std::size_t n, const char* usage) {
    if (w.size() == n) return true;
    error = std::string("usage: ") + usage;
    return false;
  };
  double d = 0;
  long long n = 0;

  if (cmd == "run") {
    if (!need(2, "run SECONDS")) return false;
    if (!number(w[1], d) || d < 0) return error = "run takes seconds, not \"" + w[1] + "\"", false;
    frames(std::llround(d / ticksToSeconds(step_)));
  } else if (cmd == "frames") {
    if (!need(2, "frames N")) return false;
    if (!integer(w[1], n) || n < 0) return error = "frames takes a count, not \"" + w[1] + "\"", false;
    frames(n);
  } else if (cmd == "press") {
    // A click at the centre of the button as drawn, through the window's hit test.
    if (!need(2, "press PATH")) return false;
    Object* o = object(w[1]);
    if (!o) return false;
    if (!o->get<Button>()) return error = w[1] + " has no button", false;
    if (!reach(*o, error)) return false;
    Vec2 c = screen_.centreOf(o->id());
    pointer_.down(*world_, screen_, kRunnerPointer, c);
    pointer_.up(*world_, screen_, kRunnerPointer, c);
  } else if (cmd == "slide") {
    if (!need(3, "slide PATH VALUE")) return false;
    Object* o = object(w[1]);
    if (!o) return false;
    auto* s = o->get<Slider>();
    if (!s) return error = w[1] + " has no slider", false;
    if (!number(w[2], d)) return error = "slide takes a number, not \"" + w[2] + "\"", false;
    if (!reach(*o, error)) return false;
    s->setValue(static_cast<float>(d));
  } else if (cmd == "type") {
    if (w.size() < 2) return error = "usage: type PATH TEXT", false;
    Object* o = object(w[1]);
    if (!o) return false;
    auto* t = o->get<Text>();
    if (!t) return error = w[1] + " has no text", false;
    if (!reach(*o, error)) return false;
    t->setText(rest(line, 2));
  } else if (cmd == "call") {
    if (w.size() != 3 && w.size() != 4) return error = "usage: call PATH SCRIPT.OPERATION [ARG]", false;
    Object* o = object(w[1]);
    if (!o) return false;
    std::size_t dot = w[2].find('.');
    if (dot == std::string::npos) return error = "call needs SCRIPT.OPERATION, not \"" + w[2] + "\"", false;
    std::string scriptName = w[2].substr(0, dot), opName = w[2].substr(dot + 1);
    Script* script = nullptr;
    for (auto* s : o->getAll<Script>())
      if (s->typeName() == scriptName) script = s;
    if (!script) return error = w[1] + " has no script " + scriptName, false;
    const OpDesc* op = script->type()->op(opName);
    if (!op) return error = scriptName + " has no operation " + opName, false;
    OpArg arg;
    if (op->arg == ArgKind::None && w.size() != 3) return error = w[2] + " takes no argument", false;
    if (op->arg == ArgKind::Int && (w.size() != 4 || !integer(w[3], arg.i)))
      return error = w[2] + " takes an integer argument", false;
    if (op->arg == ArgKind::String) {
      if (w.size() != 4) return error = w[2] + " takes a string argument", false;
      arg.s = w[3];
    }
    world_->guarded(*script, [&] { op->call(*script, arg); });
  } else if (cmd == "enter" || cmd == "exit" || cmd == "collide") {
    if (!need(3, "enter|exit|collide PATH OTHER")) return false;
    Object* a = object(w[1]);
    if (!a) return false;
    Object* b = object(w[2]);
    if (!b) return false;
    world_->queueContact(cmd == "enter" ? ContactKind::Enter : cmd == "exit" ? ContactKind::Exit : ContactKind::Collision,
                         *a, *b);
  } else if (cmd == "pointer") {
    if (w.size() == 2 && w[1] == "down") {
      pointerHeld_ = true;
      world_->input().pointerWentDown = true;
    } else if (w.size() == 2 && w[1] == "up") {
      pointerHeld_ = false;
      world_->input().pointerWentUp = true;
    } else if (w.size() == 3 && w[1] == "move" && number(w[2], d)) {
      world_->input().mouseX += static_cast<float>(d);
    } else {
      return error = "usage: pointer down | pointer up | pointer move DX", false;
    }
  } else if (cmd == "drive") {
    if (!need(4, "drive THROTTLE BRAKE STEER")) return false;
    double v[3];
    for (int i = 0; i < 3; ++i)
      if (!number(w[i + 1], v[i]) || v[i] < (i == 1 ? 0 : -1) || v[i] > 1)
        return error = "drive takes throttle -1..1, brake 0..1 and steer -1..1, not \"" + rest(line, 1) + "\"", false;
    if (!physics_.drive) return error = "drive needs the car's physics (--physics bullet)", false;
    held_ = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  } else if (cmd == "indicate") {
    if (w.size() != 2 || (w[1] != "left" && w[1] != "right")) return error = "usage: indicate left|right", false;
    CarController* car = playersCar(*world_);
    if (!car) return error = "indicate: no player's car in the scene", false;
    if (!car->over()) car->indicators.toggle(w[1] == "left" ? Signal::Left : Signal::Right);
  } else if (cmd == "autopilot") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return error = "usage: autopilot on|off", false;
    if (!physics_.drive) return error = "autopilot needs the car's physics (--physics bullet)", false;
    if (w[1] == "on" && !autopilot_) autopilot_ = std::make_unique<Autopilot>();
    if (w[1] == "off") autopilot_.reset();
  } else if (cmd == "set") {
    if (w.size() < 3) return error = "usage: set KEY int|float|string VALUE", false;
    const std::string& key = w[1];
    const std::string& kind = w[2];
    if (kind == "int" && w.size() == 4 && integer(w[3], n))
      world_->settings().setInt(key, static_cast<int>(n));
    else if (kind == "float" && w.size() == 4 && number(w[3], d))
      world_->settings().setFloat(key, static_cast<float>(d));
    else if (kind == "string")
      world_->settings().setString(key, rest(line, 3));
    else
      return error = "usage: set KEY int|float|string VALUE", false;
  } else {
    error = "unknown command \"" + cmd + "\"";
    return false;
  }
  return true;
}

bool Session::reach(const Object& o, std::string& error) {
  screen_.layout(*world_, kScreenWidth, kScreenHeight);
  std::string why;
  if (screen_.reachable(*world_, o, why)) return true;
  error = "a click cannot reach " + why;
  return false;
}

bool Session::runScript(std::istream& in, std::string& error) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string why;
    if (!command(line, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (world_->quitRequested()) break;
  }
  return true;
}

int runHeadless(const Options& o, SessionPhysics physics) {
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
  auto settings = openSettingsStore(o.settingsPath.empty() ? ":memory:" : o.settingsPath, problem);
  Session session(o.scenesDir, std::move(settings), o.step, gameScripts(), true, std::move(physics));
  if (!o.assetsDir.empty()) session.world().setPagesFolder(o.assetsDir + "/pages");
  trace.attach(session.world(), false);
  if (!problem.empty()) session.world().error(problem);

  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (o.scriptPath == "-") {
    script = &std::cin;
  } else if (!o.scriptPath.empty()) {
    scriptFile.open(o.scriptPath);
    if (!scriptFile) {
      std::cerr << "kovel: cannot read the script " << o.scriptPath << "\n";
      return 2;
    }
    script = &scriptFile;
  }

  if (!session.open(o.firstScene, o.level)) return 1;
  std::string error;
  bool ok = script ? session.runScript(*script, error) : (session.frames(1), true);
  traceTraffic(session.world());
  session.services().analytics.join();
  if (!trace.flush()) {
    std::cerr << "kovel: " << trace.failure() << "\n";
    return 1;
  }
  if (!ok) {
    std::cerr << "kovel: script " << (o.scriptPath == "-" ? "(standard input)" : o.scriptPath) << ", " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace kovel
