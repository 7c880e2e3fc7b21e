#pragma once
// The gameplay scene at its smallest, for the level controller and the car's rules: a
// controller object with LevelController, a car with CarRules, FreeMode, a Body and a car controller,
// a health bar, and every list the two scripts read, each entry a bare hidden object. The menu
// scenes are empty. Trigger objects stand under "Props", each named after its tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "driving/CheckpointChains.h"
#include "driving/LevelState.h"
#include "driving/CarRules.h"
#include "driving/Register.h"
#include "driving/LevelController.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"

namespace kovel::test {

using json = nlohmann::json;

// Tags of the objects under "Props": every tag of the car's dispatch (the checkpoint steps' from
// the lesson table), and two that differ from one only in letter case.
inline const std::vector<std::string> kPropTags = [] {
  std::vector<std::string> tags = {"healthdown", "Enemy", "CompleteL1", "ParkingCompleteL"};
  for (const CheckpointStepRow& step : kCheckpointSteps)
    if (*step.tag && std::find(tags.begin(), tags.end(), step.tag) == tags.end()) tags.push_back(step.tag);
  for (const char* t : {"Stop", "healthbox", "Player", "TLight1", "TLight2", "TLight3", "TLight4", "TLight5",
                        "Yieldpng", "DontEnter", "HitPng", "RedHitPng", "roadbndsignL", "roadbndsignR", "nouturn",
                        "Noright", "Noleft", "RoundChowk", "Clap", "HitRed", "CheckpointL101", "enemy"})
    tags.push_back(t);
  return tags;
}();

// The scene's pictures, cameras and panels, all children of "UI"; hidden unless listed shown.
inline const std::vector<std::string> kUiObjects = {
    "DriveCanvas", "Completepanel", "Failpanel", "ControllerButtons", "RoundPng", "GOpng", "STOPpng",
    "TrafficImg", "YieldSignPng", "Dontenterpng", "Hitpng", "DbleLanepng", "RbendSignL", "RbendSignR",
    "NoUTurnSign", "NoLeftpng", "NoRightpng", "RoundAboutPng", "SunShine", "EngineButton", "RedLitL4",
    "Healthbar2",
};
inline const std::vector<std::string> kShownUi = {"DriveCanvas", "ControllerButtons"};

inline const std::vector<std::string> kSounds = {
    "Goodjob", "CheckpSound", "Stop", "DontUTURN", "DontLftTrn", "Lightahd", "DntEntr", "LetsGo", "wrngsid",
    "Slowdown", "Clap", "LaneChage", "DontRightTrn", "Roundabout", "TurnLeft", "TurnRight",
};

// A root named `name` with `count` hidden children "0", "1", ...; returns their paths.
inline json group(const std::string& name, int count, std::vector<std::string>& paths, bool shown = false) {
  json kids = json::array();
  for (int i = 0; i < count; ++i) {
    json kid = {{"name", std::to_string(i)}, {"shown", shown}, {"position", {i, 0, 10}}, {"rotation", {0, 10 * i, 0}}};
    kids.push_back(kid);
    paths.push_back(name + "/" + std::to_string(i));
  }
  return {{"name", name}, {"children", kids}};
}

inline json gameplayScene() {
  json objects = json::array();
  json fields = json::object();
  auto list = [&](const std::string& field, int count, bool shown = false) {
    std::vector<std::string> paths;
    objects.push_back(group(field, count, paths, shown));
    fields[field] = paths;
  };
  list("Levels", 21);
  list("Start_pos", 21);
  list("Get_pos", 21);
  list("Instructionpanels", 20);
  list("ParkingArrow", 21, true);
  list("Checkpoints", kCheckpointEntries, true);
  list("TrafficLights", 5);
  list("EnginePanel", 2, true);
  list("LvlImg", 20);
  list("Captions", 20);
  list("CanvasStars", 3);
  list("Particles", 21);
  list("AnimCars", 9);
  list("EndIdleChr", 21, true);
  list("EndAnimChr", 21);
  list("Traffic", 1, true);

  json ui = json::array();
  for (const auto& n : kUiObjects) {
    bool shown = std::find(kShownUi.begin(), kShownUi.end(), n) != kShownUi.end();
    json o = {{"name", n}, {"shown", shown}};
    if (n == "DriveCanvas") o["canvas"] = json::object();
    if (n == "Healthbar2") o["image"] = json::object();  // the free-drive health image too
    fields[n] = "UI/" + n;
    ui.push_back(o);
  }
  ui.push_back({{"name", "Healthbar"},
                {"slider", {{"min", 0}, {"max", 1}, {"value", 1}}},
                {"children", {{{"name", "Fill"}, {"image", json::object()}}}},
                {"scripts",
                 {{{"type", "Healthbar"},
                   {"fields",
                    {{"slider", "UI/Healthbar"},
                     {"fill", "UI/Healthbar/Fill"},
                     {"gradient",
                      {{{"at", 0}, {"colour", {1, 0, 0}}}, {{"at", 1}, {"colour", {0, 1, 0}}}}}}}}}}});
  fields["Healthbar"] = "UI/Healthbar";
  objects.push_back({{"name", "UI"}, {"children", ui}});

  json sounds = json::array();
  for (const auto& n : kSounds) {
    sounds.push_back({{"name", n}, {"sound", json::object()}});
    fields[n] = "Sounds/" + n;
  }
  objects.push_back({{"name", "Sounds"}, {"children", sounds}});

  for (const char* cam : {"DriveCam", "CompleteParkingcam", "CanvasCam"}) {
    objects.push_back({{"name", cam}, {"shown", std::string(cam) == "DriveCam"}, {"camera", json::object()}});
    fields[cam] = cam;
  }
  fields["PlayerCar"] = "Car";
  fields["Parking"] = json::array();
  fields["Animchr"] = json::array();

  objects.push_back({{"name", "Controller"}, {"scripts", {{{"type", "gameplay1"}, {"fields", fields}}}}});
  objects.push_back(
      {{"name", "Car"},
       {"body", json::object()},
       {"car", {{"maxEngineVolume", 1}, {"idleEngineVolume", 0.4}}},
       {"scripts",
        {{{"type", "Player1"}, {"fields", {{"maxhealth", 100}, {"healthbar", "UI/Healthbar"}, {"game", "Controller"}}}},
         {{"type", "FreeMode"},
          {"fields",
           {{"FailPanel", "UI/Failpanel"}, {"helthImage", "UI/Healthbar2"}, {"ControllerButtons", "UI/ControllerButtons"}}}}}}});

  objects.push_back({{"name", "Ambience"}, {"tag", "Sound1"}, {"sound", {{"loop", true}}}});
  objects.push_back({{"name", "Music"}, {"tag", "audio"}, {"sound", {{"loop", true}}}});
  json props = json::array();
  for (const auto& t : kPropTags) props.push_back({{"name", t}, {"tag", t}});
  objects.push_back({{"name", "Props"}, {"children", props}});
  return {{"objects", objects}};
}

// A world with the gameplay scene opened at a level number, and the means to drive it.
class GameplayTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.1;  // seconds; 6 physics steps, so injected contacts arrive

  void SetUp() override {
    registerDrivingScripts(registry);
    tw = std::make_unique<TestWorld>(registry);
    tw->scenes.texts[scenes::kLevelSelection] = R"({"objects":[]})";
    tw->scenes.texts[scenes::kMainMenu] = R"({"objects":[]})";
    for (const ThirdSeriesLesson& row : kThirdSeries) tw->scenes.texts[row.scene] = R"({"objects":[]})";
    // The car's class-wide flags outlive scenes, and so tests: each test starts them afresh.
    CarRules::atStopSign = CarRules::braked = CarRules::inHealthBox = false;
    CarRules::manager = nullptr;
  }
  void TearDown() override { LevelNO = 0; }

  // Opens the gameplay scene at `level` and runs the first frame (its set-up).
  void open(int level, json scene = gameplayScene()) {
    LevelNO = level;
    ASSERT_TRUE(tw->open(scenes::kGameplay, scene.dump()));
    step();
    mark();
  }

  World& world() { return *tw->world; }
  Object& at(const std::string& path) {
    Object* o = world().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool shown(const std::string& path) { return at(path).shown(); }
  LevelController& game() { return *at("Controller").get<LevelController>(); }
  CarRules& car() { return *at("Car").get<CarRules>(); }
  CarController& carController() { return *at("Car").get<CarController>(); }
  std::string sceneName() { return world().scene() ? world().scene()->name : ""; }

  void step(double seconds = kFrame) { world().frame(secondsToTicks(seconds)); }
  // Frames of kFrame for `seconds`, then whatever is left as one shorter frame.
  void run(double seconds) {
    Ticks left = secondsToTicks(seconds);
    const Ticks frame = secondsToTicks(kFrame);
    for (; left >= frame; left -= frame) world().frame(frame);
    if (left > 0) world().frame(left);
  }
  // Times below count from the last mark: set-up, or an entry.
  void mark() { mark_ = world().gameTime(); }
  // Runs frames until game time is `seconds` after the mark, plus `offsetTicks`. Checking at
  // (t, -1) and then at t crosses a deadline by one tick.
  void until(double seconds, Ticks offsetTicks = 0) {
    ASSERT_GT(world().timeScale(), 0) << "game time stands still";
    const Ticks target = mark_ + secondsToTicks(seconds) + offsetTicks;
    const Ticks frame = secondsToTicks(kFrame);
    while (world().gameTime() < target) world().frame(std::min(frame, target - world().gameTime()));
  }

  void contact(ContactKind kind, const std::string& propTag) {
    world().queueContact(kind, at("Car"), at("Props/" + propTag));
    step();
  }
  void enter(const std::string& tag) { contact(ContactKind::Enter, tag); }
  void leave(const std::string& tag) { contact(ContactKind::Exit, tag); }
  void collide(const std::string& tag) { contact(ContactKind::Collision, tag); }

  int count(const std::string& line) {
    int n = 0;
    for (auto& l : tw->trace) n += l == line;
    return n;
  }
  int countStartingWith(const std::string& prefix) {
    int n = 0;
    for (auto& l : tw->trace) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  void clearTrace() { tw->trace.clear(); }

  ScriptRegistry registry;
  std::unique_ptr<TestWorld> tw;
  Ticks mark_ = 0;
};

}  // namespace kovel::test
