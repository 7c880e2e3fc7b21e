#include "driving/LevelController.h"

#include <string>

#include "driving/FreeMode.h"
#include "driving/LevelState.h"
#include "platform/SceneFault.h"
#include "platform/Settings.h"
#include "platform/StoredChoices.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {

constexpr int kFirstSecondSeries = 10;
constexpr int kFreeDrive = 20;

// The intro of each story level, index = LevelNO.
constexpr Sequence (LevelController::*kIntros[])() = {
    &LevelController::Level1, &LevelController::Level2, &LevelController::Level3, &LevelController::Level4, &LevelController::Level5,
    &LevelController::Level6, &LevelController::Level7, &LevelController::Level8, &LevelController::Level9, &LevelController::Level10,
};

}  // namespace

Sound* LevelController::menuMusic() const {
  Object* music = world().findWithTag("audio");
  return music ? music->get<Sound>() : nullptr;
}

Script& LevelController::freeMode() const {
  if (FreeMode* f = PlayerCar->get<FreeMode>()) return *f;
  throw SceneFault("gameplay1.PlayerCar (" + PlayerCar->path() + ") carries no FreeMode script");
}

CarController& LevelController::carController() const {
  if (CarController* c = PlayerCar->get<CarController>()) return *c;
  throw SceneFault("gameplay1.PlayerCar (" + PlayerCar->path() + ") carries no CarController");
}

void LevelController::start() {
  world().requestAd(AdOp::HideTopLeft);
  // A scene entered from a paused or failed level starts audible and running.
  world().setListenerVolume(1);
  world().setTimeScale(1);
  // Without the menus before it (the scene opened directly) there is no music to stop.
  if (Sound* music = menuMusic()) music->stop();
  restoreStoredChoices();

  const int level = LevelNO;
  if (!levelExists(level)) {
    // Reached by Next in free drive (21). No list has such an entry.
    world().error("gameplay1: there is no level " + std::to_string(level) +
                  " (levels run from 0 to 20, then the third series'); back to level selection");
    world().loadScene(scenes::kLevelSelection);
    return;
  }
  if (!Levels.present(level)) {
    // A level of another scene (sceneOfLevel names it).
    world().error("gameplay1: level " + std::to_string(level) + " is not in this scene; back to level selection");
    world().loadScene(scenes::kLevelSelection);
    return;
  }

  Levels[level].show();
  PlayerCar->moveTo(Start_pos[level]);
  freeMode().setEnabled(false);
  // Every level begins at START ENGINE: until then the car stands and its controls are away.
  carController().stopEngine();
  ControllerButtons->hide();

  if (level < kFirstSecondSeries) {
    // Story level 10 has no animated part to skip.
    introRunning_ = level < kFirstSecondSeries - 1;
    if (SkipButton) SkipButton->setShown(introRunning_);
    run((this->*kIntros[level])());
  } else if (level != kFreeDrive) {
    Healthbar->hide();
    // No animated intro: the caption, the card saying what is new and the badge come at once.
    Captions[level].show();
    Instructionpanels[level].show();
    LvlImg[level].show();
    EngineButton->show();
  } else {
    freeMode().setEnabled(true);
    Healthbar2->show();
    Healthbar->hide();
    EngineButton->show();
  }
}

void LevelController::restoreStoredChoices() {
  restoreControlScheme(world());
  if (auto volume = storedMusicVolume(world().settings()))
    if (Sound* music = menuMusic()) music->setVolume(*volume);
}

void LevelController::Next() {
  if (thirdSeriesLesson(LevelNO)) {
    // Within the third series, on to its next lesson in that lesson's scene; after its last,
    // back to level selection.
    const std::int32_t next = nextInThirdSeries(LevelNO);
    if (next >= 0) {
      LevelNO = next;
      world().loadScene(sceneOfLevel(next));
    } else {
      world().loadScene(scenes::kLevelSelection);
    }
    world().requestAd(AdOp::HideTopLeft);
    world().requestAd(AdOp::HideBottomLeft);
    return;
  }
  LevelNO += 1;
  world().loadScene(scenes::kGameplay);
  // A later request replaces the earlier one: after story level 10 the player goes back to
  // level selection, after the last second-series level to the main menu.
  if (LevelNO == kFirstSecondSeries) {
    world().loadScene(scenes::kLevelSelection);
    world().requestAd(AdOp::HideTopLeft);
    world().requestAd(AdOp::HideTopRight);
    world().requestAd(AdOp::HideBottomLeft);
  }
  if (LevelNO == kFreeDrive) {
    world().loadScene(scenes::kMainMenu);
    world().requestAd(AdOp::HideTopLeft);
    world().requestAd(AdOp::HideTopRight);
    world().requestAd(AdOp::HideBottomLeft);
  }
  world().requestAd(AdOp::HideTopLeft);
  world().requestAd(AdOp::HideBottomLeft);
}

void LevelController::Resume() {
  // The drive controls come back to a drive; an intro or a card paused goes on without them.
  if (carController().driven()) ControllerButtons->show();
  world().requestAd(AdOp::HideTopLeft);
  world().requestAd(AdOp::HideBottomLeft);
  world().setTimeScale(1);
  world().setListenerVolume(1);
}

void LevelController::Restart() {
  world().loadScene(sceneOfLevel(LevelNO));
  world().requestAd(AdOp::HideTopLeft);
  world().requestAd(AdOp::HideBottomLeft);
}

void LevelController::Home() {
  world().setListenerVolume(1);
  if (Sound* music = menuMusic()) music->play();
  // The time scale stays as it is; the main menu's start sets it to 1.
  world().loadScene(scenes::kMainMenu);
  world().requestAd(AdOp::HideTopLeft);
  world().requestAd(AdOp::HideTopRight);
  world().requestAd(AdOp::HideBottomLeft);
}

void LevelController::pause() {
  world().setTimeScale(0);
  world().setListenerVolume(0);
  world().requestAd(AdOp::ShowBottomLeftRect);
  world().requestAd(AdOp::ShowTopLeft);
  world().requestAd(AdOp::Interstitial);
  world().debug("pause");
}

void LevelController::EngineStart() { run(StartButton()); }

void LevelController::hideIntroCaption() {
  if (LevelNO >= 0 && static_cast<std::size_t>(LevelNO) < Captions.size() && Captions[LevelNO].shownSelf())
    Captions[LevelNO].hide();
}

Sequence LevelController::StartButton() {
  EnginePanel[0].hide();
  hideIntroCaption();
  carController().startEngine();
  // A level failed before its engine ran keeps its controls away.
  if (carController().driven()) ControllerButtons->show();
  EnginePanel[1].show();
  co_await wait(5.0);
  EnginePanel[1].hide();
}

// Started by the car's rules on the car script, so the run belongs to the car.
Sequence LevelController::levelFailed() {
  world().setListenerVolume(0);
  // From now on the car takes no drive input, and a finish reached later wins nothing.
  carController().fail();
  co_await wait(0.0);
  // The drive controls go in the frame the panel comes.
  ControllerButtons->hide();
  world().requestAd(AdOp::ShowBottomLeftRect);
  world().requestAd(AdOp::ShowTopLeft);
  world().requestAd(AdOp::Interstitial);
  sayWhyFailed(*Failpanel, failedBecause);
  hideIntroCaption();
  Failpanel->show();
}

// The stored code is the game's own: 0 touch buttons, 1 steering wheel, 2 tilt.
void LevelController::Touch() {
  world().settings().setInt("MobileControl", 0);
  world().setControlScheme(ControlScheme::TouchButtons);
}

void LevelController::Steering() {
  world().settings().setInt("MobileControl", 1);
  world().setControlScheme(ControlScheme::SteeringWheel);
}

void LevelController::tilt() {
  world().settings().setInt("MobileControl", 2);
  world().setControlScheme(ControlScheme::Tilt);
}

}  // namespace kovel
