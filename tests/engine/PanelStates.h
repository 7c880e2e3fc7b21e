#pragma once
// The panel states a player reaches, found by playing rather than listed by hand, so that a
// panel or button a scene gains is visited without a new test. The starts: every scene file as
// it opens, and the driving scene at the moments that take time or the car (lesson 1 after its
// intro, the second series and free drive under way, the car off the road, a completed and a
// failed level). From each state every shown, pressable button no modal panel covers is
// clicked; a click that changes which buttons can be pressed (or stops time) while the scene
// stays leads to a new state (a panel opened or closed, the pause), explored in turn when the
// button that led there came up with the state it was pressed in (a panel's own buttons open
// its sub-panels).
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RealGame.h"
#include "platform/SceneFolder.h"

namespace kovel::test {

// One thing a player (or the game's own course) does on the way to a state.
struct Step {
  enum Kind { Run, UntilAButtonComesUp, Click, Call, Hold } kind = Run;
  double seconds = 0;      // Run, Hold; UntilAButtonComesUp: at most this long
  std::string path;        // Click, Call
  std::string script, op;  // Call: a registered operation, as a finish line or a crash starts it
  std::vector<SDL_Keycode> keys;  // Hold: held down together for `seconds`, then let go

  static Step run(double seconds) { return {Run, seconds, "", "", ""}; }
  static Step untilAButtonComesUp(double most) { return {UntilAButtonComesUp, most, "", "", ""}; }
  static Step click(const std::string& path) { return {Click, 0, path, "", ""}; }
  static Step call(const std::string& path, const std::string& script, const std::string& op) {
    return {Call, 0, path, script, op};
  }
  static Step hold(std::vector<SDL_Keycode> keys, double seconds) { return {Hold, seconds, "", "", "", keys}; }
};

struct PanelState {
  std::string name;  // how a player gets there
  std::string scene;
  int level = 0;
  std::vector<Step> route;
  std::set<std::string> buttons;  // the pressable buttons no modal covers
  std::set<std::string> fresh;    // those the route's last click brought up (all, for a start)

  static PanelState start(const std::string& name, const std::string& scene, int level, std::vector<Step> route = {}) {
    return {name, scene, level, std::move(route), {}, {}};
  }
};

// Opens the state's scene afresh and takes its route; a full-screen card that came up on the
// way is closed as a player closes it. Returns what went wrong on the way, if anything did.
inline std::string reach(RealGame& g, const PanelState& s) {
  g.reopen(s.scene, s.level);
  for (const Step& step : s.route) {
    switch (step.kind) {
      case Step::Run: g.run(step.seconds); break;
      case Step::UntilAButtonComesUp: {
        const std::set<std::string> before = g.pressableButtons();
        auto cameUp = [&] {
          std::set<std::string> now = g.pressableButtons();
          return std::any_of(now.begin(), now.end(), [&](const std::string& b) { return !before.count(b); });
        };
        for (double t = 0; t < step.seconds && !cameUp(); t += 0.1) g.run(0.1);
        break;
      }
      case Step::Click: {
        if (g.game->ads().interstitialOpen()) g.key(SDLK_ESCAPE);
        Object* o = g.game->world().find(step.path);
        if (!o || !g.game->screen().boxOf(o->id())) return "on the way, " + step.path + " is not on screen";
        std::size_t mark = g.trace.size();
        g.click(step.path);
        if (!g.traced(mark, " press " + step.path)) return "on the way, a click on " + step.path + " did not press it";
        break;
      }
      case Step::Call: g.call(step.path, step.script, step.op); break;
      case Step::Hold:
        for (SDL_Keycode k : step.keys) RealGame::hold(k, true);
        g.run(step.seconds);
        for (SDL_Keycode k : step.keys) RealGame::hold(k, false);
        break;
    }
  }
  if (g.game->ads().interstitialOpen()) g.key(SDLK_ESCAPE);
  return "";
}

inline std::vector<PanelState> startStates() {
  std::vector<PanelState> out;
  const std::string drive = scenes::kGameplay;
  for (const SceneFile& f : sceneFilesIn(std::string(KOVEL_ASSETS_DIR) + "/scenes"))
    out.push_back(PanelState::start(f.scene + (f.scene == drive ? ", as it opens (lesson 1's intro)" : ", as it opens"),
                                    f.scene, 0));
  const Step underWay = Step::run(1), nextPanel = Step::untilAButtonComesUp(15);
  out.push_back(PanelState::start("lesson 1, after its intro", drive, 0, {underWay, nextPanel}));
  out.push_back(PanelState::start("the second series, under way", drive, 10, {underWay}));
  out.push_back(PanelState::start("free drive, under way", drive, 20, {underWay}));
  // Driven off the road with the keys and left there: the way back is offered after 5 s.
  out.push_back(PanelState::start("the second series, off the road", drive, 10,
                                  {underWay, Step::click("Panels/EngineLayer/EngineButton"),
                                   Step::hold({SDLK_UP, SDLK_RIGHT}, 2.5), Step::run(6)}));
  // The completion's stars and tips come in the 2 s after its panel.
  out.push_back(PanelState::start("the second series, completed", drive, 10,
                                  {underWay, Step::call("PlayerCar", "Player1", "completeL1"), nextPanel, Step::run(2.5)}));
  out.push_back(PanelState::start("the second series, failed", drive, 10,
                                  {underWay, Step::call("Controller", "gameplay1", "levelFailed"), nextPanel}));
  return out;
}

struct ClickResult {
  bool gone = false;     // the button was there when the state was found and is not now
  std::size_t mark = 0;  // the trace from here on is the click's
  std::string inTheWay;  // what could take the click before the button, as the click went in
};

// Everything a click could change that a following click in the same state would meet.
inline auto screenPrint(const RealGame& g) {
  const World& world = g.game->world();
  std::vector<ObjectId> ids;
  for (const UiScreen::Box& b : g.game->screen().boxes()) ids.push_back(b.id);
  std::vector<std::tuple<float, float, float, float>> tips;
  for (auto& [name, r] : g.shownTips()) tips.emplace_back(r.x, r.y, r.w, r.h);
  return std::make_tuple(world.scene(), world.timeScale(), world.controlScheme(), ids, tips,
                         g.game->ads().interstitialOpen());
}

inline std::string stateKey(const RealGame& g, const std::set<std::string>& buttons) {
  std::string key = g.game->world().scene()->name + (g.game->world().timeScale() <= 0 ? ", paused:" : ":");
  for (const std::string& b : buttons) key += " " + b;
  return key;
}

inline std::string leafName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

using StateVisit = std::function<void(const PanelState&)>;
using ClickVisit = std::function<void(const PanelState&, const std::string& button, const ClickResult&)>;

// Visits every panel state: `atState` once the state is on screen, `afterClick` after each of
// its buttons is clicked at its centre. Returns the states visited.
inline std::vector<PanelState> walkPanelStates(RealGame& g, const StateVisit& atState, const ClickVisit& afterClick) {
  constexpr std::size_t kMaxClicks = 3;  // deep enough for a panel's own panel (settings' help)
  std::vector<PanelState> todo = startStates(), visited;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < todo.size(); ++i) {
    PanelState s = todo[i];
    if (std::string problem = reach(g, s); !problem.empty()) {
      ADD_FAILURE() << s.name << ": " << problem;
      continue;
    }
    // A start is visited whatever it shares with another (free drive's screen is the second
    // series' with another health bar); what a click leads to, once.
    if (s.buttons.empty()) {
      s.buttons = s.fresh = g.pressableButtons();
      seen.insert(stateKey(g, s.buttons));
    }
    visited.push_back(s);
    atState(s);
    const auto clicks = std::count_if(s.route.begin(), s.route.end(), [](const Step& t) { return t.kind == Step::Click; });
    bool onState = true;
    for (const std::string& path : s.buttons) {
      const bool leads = s.fresh.count(path) && clicks < static_cast<long>(kMaxClicks);
      if (!onState) reach(g, s);
      Object* o = g.game->world().find(path);
      ClickResult r;
      if (!o || !o->shown() || !g.game->screen().boxOf(o->id())) {
        r.gone = true;
        afterClick(s, path, r);
        onState = false;
        continue;
      }
      Vec2 centre = g.game->screen().centreOf(o->id());
      r.inTheWay = g.inTheWay(path, centre);
      const auto before = screenPrint(g);
      const Scene* scene = g.game->world().scene();
      r.mark = g.trace.size();
      g.clickAt(centre);
      afterClick(s, path, r);
      const bool sameScene = g.game->world().scene() == scene && !g.traced(r.mark, " load ");
      onState = sameScene && screenPrint(g) == before;
      if (onState || !sameScene || !leads) continue;
      std::set<std::string> now = g.pressableButtons();
      if (now.empty() || !seen.insert(stateKey(g, now)).second) continue;
      PanelState next = PanelState::start(s.name + ", then " + leafName(path), s.scene, s.level, s.route);
      next.route.push_back(Step::click(path));
      next.buttons = now;
      std::set_difference(now.begin(), now.end(), s.buttons.begin(), s.buttons.end(),
                          std::inserter(next.fresh, next.fresh.end()));
      todo.push_back(std::move(next));
    }
  }
  return visited;
}

}  // namespace kovel::test
