/*
 * Ties the strings that scene files write to C++ members, so that scripts can be set up and called
 * by name. Each type is added to the registry under one string, and further strings are bound to
 * member pointers, as fields for values and as operations for methods. registerDrivingScripts is
 * the way in: it calls the three local helpers first, then the register functions declared in the
 * included headers, all on the same registry. A member can be renamed without touching the scenes,
 * but a changed string no longer matches what they write.
 */
#include "driving/Register.h"

#include "driving/Crossing.h"
#include "driving/DrivingTest.h"
#include "driving/Healthbar.h"
#include "driving/Manoeuvre.h"
#include "driving/Pedestrian.h"
#include "driving/SpeedLimit.h"
#include "driving/PathFollower.h"
#include "driving/Traffic.h"
#include "driving/CarRules.h"
#include "driving/VoiceCaption.h"
#include "driving/PlayerSteps.h"
#include "driving/Report.h"
#include "driving/RoadUser.h"
#include "driving/RunOut.h"
#include "driving/LevelController.h"
#include "platform/ScriptType.h"

namespace kovel {

// Scripts register under the type names the scene files write, which are the old scripts'
// names: "gameplay1" is LevelController, "Player1" CarRules, "lIGHTS" TrafficLight,
// "detectvehicle" ParkingBay, "Checkpoint1" SwappingCheckpoint. Field and operation names stay
// as the scenes write them too.
namespace {

// The string and the member are independent of each other: "LaneChage" reaches LaneChange and
// "Rstart" reaches Restart, so changing such a string to match its member would break the scenes
// that write it. Level1 to Level10 are bound one by one, so a further level's sequence needs a
// line of its own.
void registerLevelController(ScriptRegistry& r) {
  using G = LevelController;
  // The compiler checks the member pointers but not the strings: a misspelt member stops the
  // build, while a misspelt string builds and simply registers another name.
  r.add<G>("gameplay1")
      .field("Levels", &G::Levels)
      .field("Start_pos", &G::Start_pos)
      .field("Get_pos", &G::Get_pos)
      .field("Instructionpanels", &G::Instructionpanels)
      .field("ParkingArrow", &G::ParkingArrow)
      .field("Checkpoints", &G::Checkpoints)
      .field("TrafficLights", &G::TrafficLights)
      .field("EnginePanel", &G::EnginePanel)
      .field("LvlImg", &G::LvlImg)
      .field("Captions", &G::Captions)
      .field("CanvasStars", &G::CanvasStars)
      .field("Particles", &G::Particles)
      .field("AnimCars", &G::AnimCars)
      .field("EndIdleChr", &G::EndIdleChr)
      .field("EndAnimChr", &G::EndAnimChr)
      .field("Traffic", &G::Traffic)
      .field("Parking", &G::Parking)
      .field("Animchr", &G::Animchr)
      .field("DriveCanvas", &G::DriveCanvas)
      .field("PlayerCar", &G::PlayerCar)
      .field("Completepanel", &G::Completepanel)
      .field("Failpanel", &G::Failpanel)
      .field("DriveCam", &G::DriveCam)
      .field("ControllerButtons", &G::ControllerButtons)
      .field("CompleteParkingcam", &G::CompleteParkingcam)
      .field("CanvasCam", &G::CanvasCam)
      .field("RoundPng", &G::RoundPng)
      .field("GOpng", &G::GOpng)
      .field("STOPpng", &G::STOPpng)
      .field("TrafficImg", &G::TrafficImg)
      .field("YieldSignPng", &G::YieldSignPng)
      .field("Dontenterpng", &G::Dontenterpng)
      .field("Hitpng", &G::Hitpng)
      .field("DbleLanepng", &G::DbleLanepng)
      .field("RbendSignL", &G::RbendSignL)
      .field("RbendSignR", &G::RbendSignR)
      .field("NoUTurnSign", &G::NoUTurnSign)
      .field("NoLeftpng", &G::NoLeftpng)
      .field("NoRightpng", &G::NoRightpng)
      .field("RoundAboutPng", &G::RoundAboutPng)
      .field("SunShine", &G::SunShine)
      .field("EngineButton", &G::EngineButton)
      .field("SkipButton", &G::SkipButton)
      .field("Healthbar", &G::Healthbar)
      .field("RedLitL4", &G::RedLitL4)
      .field("Healthbar2", &G::Healthbar2)
      .field("Goodjob", &G::Goodjob)
      .field("CheckpSound", &G::CheckpSound)
      .field("Stop", &G::Stop)
      .field("DontUTURN", &G::DontUTURN)
      .field("DontLftTrn", &G::DontLftTrn)
      .field("Lightahd", &G::Lightahd)
      .field("DntEntr", &G::DntEntr)
      .field("LetsGo", &G::LetsGo)
      .field("wrngsid", &G::wrngsid)
      .field("Slowdown", &G::Slowdown)
      .field("Clap", &G::Clap)
      .field("LaneChage", &G::LaneChange)
      .field("DontRightTrn", &G::DontRightTrn)
      .field("Roundabout", &G::Roundabout)
      .field("TurnLeft", &G::TurnLeft)
      .field("TurnRight", &G::TurnRight)
      // Buttons.
      .op("Next", &G::Next)
      .op("Resume", &G::Resume)
      .op("Rstart", &G::Restart)
      .op("Home", &G::Home)
      .op("pause", &G::pause)
      .op("EngineStart", &G::EngineStart)
      .op("SkipIntro", &G::SkipIntro)
      .op("Touch", &G::Touch)
      .op("Steering", &G::Steering)
      .op("tilt", &G::tilt)
      // Timed sequences.
      .op("Level1", &G::Level1)
      .op("Level2", &G::Level2)
      .op("Level3", &G::Level3)
      .op("Level4", &G::Level4)
      .op("Level5", &G::Level5)
      .op("Level6", &G::Level6)
      .op("Level7", &G::Level7)
      .op("Level8", &G::Level8)
      .op("Level9", &G::Level9)
      .op("Level10", &G::Level10)
      .op("levelFailed", &G::levelFailed)
      .op("StartButton", &G::StartButton);
}

// Starts the entry for CarRules and leaves its checkpoint steps and prompts to
// registerCarRulesSteps. The result of the chain is held by reference because more is added to it
// afterwards; with a plain auto, t would be a copy and the steps would go into that copy.
void registerCarRules(ScriptRegistry& r) {
  // The class-wide flags and `manager` are not scene fields: they outlive every scene.
  auto& t = r.add<CarRules>("Player1")
                .field("maxhealth", &CarRules::maxhealth)
                .field("currentHealth", &CarRules::currentHealth)
                .field("healthbar", &CarRules::healthbar)
                .field("game", &CarRules::game)
                .field("Stopcube", &CarRules::Stopcube)
                .op("TakeDamage", &CarRules::TakeDamage)
                .op("BreakDown", &CarRules::BreakDown)
                .op("GO", &CarRules::GO)
                .op("completeL1", &CarRules::completeL1)
                .op("Parkingcomplete", &CarRules::Parkingcomplete);
  // Adds to the entry begun above instead of adding "Player1" a second time, so the general
  // operations and the steps end up on one type.
  registerCarRulesSteps(t);
}

// "Healthbar" is the type's name here and also the name of a LevelController field, while CarRules
// has a field "healthbar" in lower case. These are three separate names, so a change to one must
// not be carried over to the others.
void registerHealthbar(ScriptRegistry& r) {
  // The two operations differ in their first letter's case, setMaxHealth and Sethealth, and must
  // be written that way.
  r.add<Healthbar>("Healthbar")
      .field("slider", &Healthbar::slider)
      .field("gradient", &Healthbar::gradient)
      .field("fill", &Healthbar::fill)
      .op("setMaxHealth", &Healthbar::setMaxHealth)
      .op("Sethealth", &Healthbar::Sethealth);
}

}  // namespace

// Calls each group once and passes nothing between them but the registry. A script added to an
// existing group needs no change here; a new group needs its header included above and a call in
// this list.
void registerDrivingScripts(ScriptRegistry& registry) {
  registerLevelController(registry);
  registerCarRules(registry);
  registerHealthbar(registry);
  // Defined in RegisterPlayerSteps.cpp, beside the steps that registerCarRules has already added
  // through registerCarRulesSteps.
  registerDrivingExtras(registry);
  registerPathFollower(registry);
  registerVoiceCaption(registry);
  // Covers more than the report card: the fault log, the run's recorder and the replay are
  // registered by this call too.
  registerReportScripts(registry);
  registerTraffic(registry);
  registerCrossing(registry);
  registerPedestrian(registry);
  registerDrivingTest(registry);
  registerManoeuvre(registry);
  registerRunOut(registry);
  registerRoadUser(registry);
  registerSpeedLimit(registry);
}

}  // namespace kovel
