// Winning a level: the end of the level reached (completeL1) or the car parked
// (Parkingcomplete). One timeline of 0, 3, 7, 8 and 9 s. The unlock key is written the moment
// the level is won: the panel's buttons are live before its third star shows, and leaving by
// them must not lose the win.
#include <string>

#include "driving/FaultLog.h"
#include "driving/LevelState.h"
#include "driving/CarRules.h"
#include "driving/Report.h"
#include "driving/VoiceCaption.h"
#include "driving/LevelController.h"
#include "platform/SceneFault.h"
#include "platform/Sound.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {

CarController& CarRules::carController() const {
  if (CarController* c = object().get<CarController>()) return *c;
  throw SceneFault("Player1 on " + object().path() + ": the car carries no CarController");
}

Sequence CarRules::completeL1() { return completion(true); }
Sequence CarRules::Parkingcomplete() { return completion(false); }

Sequence CarRules::completion(bool reachedEnd) {
  // A failed level stays failed: rolling on into the finish or the bay wins nothing.
  if (!carController().win()) co_return;
  carController().setMaxEngineVolume(0);
  carController().setIdleEngineVolume(0);
  Object* ambience = world().findWithTag("Sound1");
  Sound* ambienceSound = ambience ? ambience->get<Sound>() : nullptr;
  if (!ambienceSound) throw SceneFault("Player1: no shown object tagged \"Sound1\" with a Sound");
  ambienceSound->stop();
  world().settings().setInt("levels" + std::to_string(LevelNO), 1);
  LevelController& g = *game;
  g.Clap->play();
  g.ControllerButtons->hide();
  if (reachedEnd) {
    g.EndIdleChr[LevelNO].hide();
    g.EndAnimChr[LevelNO].show();
  }
  g.Particles[LevelNO].show();
  g.ParkingArrow[LevelNO].hide();
  // A parked car stays where it stopped.
  if (reachedEnd) g.PlayerCar->moveTo(g.Get_pos[LevelNO]);
  g.RoundPng->show();
  co_await wait(3.0);

  g.RoundPng->hide();
  g.CompleteParkingcam->show();
  co_await wait(4.0);

  g.CompleteParkingcam->hide();
  g.DriveCam->hide();
  g.CanvasCam->show();
  Canvas* canvas = g.DriveCanvas->get<Canvas>();
  if (!canvas) throw SceneFault("gameplay1.DriveCanvas (" + g.DriveCanvas->path() + ") carries no Canvas");
  canvas->setMode(Canvas::Mode::Camera);
  speak(*g.Goodjob);
  // The grade under the stars, from the run's faults.
  if (Object* line = g.Completepanel->findChild("Grade"))
    if (Text* grade = line->get<Text>())
      if (const FaultLog* log = object().get<FaultLog>()) grade->setText(gradeText(gradeOf(log->faults())));
  g.hideIntroCaption();
  g.Completepanel->show();
  g.SunShine->show();
  g.CanvasStars[0].show();
  co_await wait(1.0);

  g.CanvasStars[1].show();
  co_await wait(1.0);

  g.CanvasStars[2].show();
  world().requestAd(AdOp::ShowBottomLeftRect);
  world().requestAd(AdOp::ShowTopLeft);
  world().requestAd(AdOp::Interstitial);
}

}  // namespace kovel
