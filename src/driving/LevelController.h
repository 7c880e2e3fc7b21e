#pragma once
// The level controller on the controller object of "Kovel gamePlay 1": holds the scene
// references every driving script uses, sets the scene up for LevelNO, answers the driving
// scene's buttons and owns the failure sequence that the car's rules start.
#include "driving/FailReason.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sequence.h"
#include "platform/Sound.h"

namespace kovel {

class CarController;

class LevelController : public Script {
 public:
  static constexpr const char* kTypeName = "gameplay1";

  // Per-level lists: index = LevelNO (21 entries) unless noted. A scene holding one level of the
  // third series has entries up to that level's number, the others left empty.
  RefList<Object> Levels;
  RefList<Object> Start_pos;
  RefList<Object> Get_pos;
  RefList<Object> Instructionpanels;  // index = LevelNO, 0 to 19; the second series' stand over EngineButton
  RefList<Object> ParkingArrow;
  RefList<Object> Checkpoints;        // spare entries, then the checkpoint chains (CheckpointChains.h)
  RefList<Object> TrafficLights;      // five, shown by the "TLight1".."TLight5" triggers
  RefList<Object> EnginePanel;        // two engine-start panels
  RefList<Object> LvlImg;             // the level's badge, index = LevelNO, 0 to 19
  RefList<Object> Captions;           // the intro's caption line, index = LevelNO, 0 to 19
  RefList<Object> CanvasStars;        // three stars
  RefList<Object> Particles;
  RefList<Object> AnimCars;           // index = story level - 1, story levels 1 to 9
  RefList<Object> EndIdleChr;
  RefList<Object> EndAnimChr;
  RefList<Object> Traffic;            // entry 0: the traffic of story level 7
  RefList<Object> Parking;            // wired, unused
  RefList<Object> Animchr;            // wired, unused

  Ref<Object> DriveCanvas;
  Ref<Object> PlayerCar;
  Ref<Object> Completepanel;
  Ref<Object> Failpanel;
  Ref<Object> DriveCam;
  Ref<Object> ControllerButtons;
  Ref<Object> CompleteParkingcam;
  Ref<Object> CanvasCam;
  Ref<Object> RoundPng;
  Ref<Object> GOpng;
  Ref<Object> STOPpng;
  Ref<Object> TrafficImg;
  Ref<Object> YieldSignPng;
  Ref<Object> Dontenterpng;
  Ref<Object> Hitpng;
  Ref<Object> DbleLanepng;
  Ref<Object> RbendSignL;
  Ref<Object> RbendSignR;
  Ref<Object> NoUTurnSign;
  Ref<Object> NoLeftpng;
  Ref<Object> NoRightpng;
  Ref<Object> RoundAboutPng;
  Ref<Object> SunShine;
  Ref<Object> EngineButton;
  Ref<Object> SkipButton;  // over an animated intro, hidden as its card comes; may be left empty
  Ref<Object> Healthbar;
  Ref<Object> RedLitL4;
  Ref<Object> Healthbar2;

  Ref<Sound> Goodjob;
  Ref<Sound> CheckpSound;
  Ref<Sound> Stop;
  Ref<Sound> DontUTURN;
  Ref<Sound> DontLftTrn;
  Ref<Sound> Lightahd;
  Ref<Sound> DntEntr;
  Ref<Sound> LetsGo;
  Ref<Sound> wrngsid;
  Ref<Sound> Slowdown;
  Ref<Sound> Clap;
  Ref<Sound> LaneChange;
  Ref<Sound> DontRightTrn;
  Ref<Sound> Roundabout;
  Ref<Sound> TurnLeft;   // wired, unused
  Ref<Sound> TurnRight;  // wired, unused

  void start() override;  // set-up for LevelNO

  // Buttons.
  void Next();
  void Resume();
  void Restart();
  void Home();
  void pause();
  void EngineStart();
  // Ends the animated intro where it stands and brings its card, as the intro's end does.
  void SkipIntro();
  // The intro's caption line of this level goes: the engine started, or the level ended before
  // it did (it stands over no result).
  void hideIntroCaption();
  void Touch();
  void Steering();
  void tilt();

  // Timed sequences.
  Sequence Level1();
  Sequence Level2();
  Sequence Level3();
  Sequence Level4();
  Sequence Level5();
  Sequence Level6();
  Sequence Level7();
  Sequence Level8();
  Sequence Level9();
  Sequence Level10();
  Sequence levelFailed();
  // What the failure panel says the level failed for; the car's rules set it before they start
  // levelFailed.
  FailReason failedBecause = FailReason::Unsaid;
  Sequence StartButton();

 private:
  // The intros of story levels 2 to 9, built from their row of the intro table (Intros.cpp).
  Sequence sharedIntro(int storyLevel);
  // The intro's last step: the car and its camera back, the card and the badge up.
  void introEnd(int storyLevel);
  bool introRunning_ = false;  // an animated intro (story levels 1 to 9) is under way
  // The menu music carried over from the menus: the shown object tagged "audio", if any.
  Sound* menuMusic() const;
  // The control scheme and the menu music's volume the player stored, where they were stored.
  void restoreStoredChoices();
  // The free-drive script on PlayerCar.
  Script& freeMode() const;
  // PlayerCar's controller: whether the driver drives it.
  CarController& carController() const;
};

}  // namespace kovel
