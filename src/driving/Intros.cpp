// The intros of the ten story levels. Story levels 2 to 9 share two shapes and are built by one
// routine from a table; story levels 1 and 10 have shapes of their own. Each intro's caption line
// stands while its animated car drives and goes when the level's card comes up.
#include "driving/LevelController.h"

#include "driving/LevelState.h"
#include "driving/VoiceCaption.h"

namespace kovel {

namespace {

// One row per story level 2 to 9. Times in seconds of game time.
struct IntroRow {
  int storyLevel;
  double opening;                      // the animated car acts before the sign appears
  Ref<Object> LevelController::*sign;        // hidden again after the sign time
  Ref<Sound> LevelController::*signSound;
  double signTime;
  double afterTime;
  bool warning;                        // long shape: Hitpng for the warning time, then the settle time
  double warningTime;
  double settleTime;
  bool redLight;                       // story level 4: RedLitL4 lit before the sign, through the after time
  bool hidesTraffic;                   // story level 7: Traffic[0] hidden for the whole intro
};

constexpr IntroRow kIntroRows[] = {
    {2, 3.5, &LevelController::STOPpng, &LevelController::Stop, 0.5, 1, false, 0, 0, false, false},
    {3, 3.5, &LevelController::YieldSignPng, &LevelController::Slowdown, 0.5, 3, false, 0, 0, false, false},
    {4, 1.5, &LevelController::TrafficImg, &LevelController::Lightahd, 1, 2, false, 0, 0, true, false},
    {5, 3, &LevelController::RbendSignR, &LevelController::LaneChange, 1, 3, false, 0, 0, false, false},
    {6, 0.5, &LevelController::NoRightpng, &LevelController::DontRightTrn, 0.5, 5, true, 0.5, 2.5, false, false},
    {7, 0.5, &LevelController::NoUTurnSign, &LevelController::DontUTURN, 0.5, 3.5, true, 0.5, 2, false, true},
    {8, 0.3, &LevelController::RoundAboutPng, &LevelController::Roundabout, 0.5, 3.5, false, 0, 0, false, false},
    {9, 5.1, &LevelController::Dontenterpng, &LevelController::DntEntr, 0.6, 5, true, 0.6, 2.5, false, false},
};

const IntroRow& introRow(int storyLevel) { return kIntroRows[storyLevel - 2]; }

}  // namespace

Sequence LevelController::Level1() {
  Captions[0].show();
  DriveCam->hide();
  PlayerCar->hide();
  AnimCars[0].show();
  co_await wait(4.0);
  Hitpng->show();
  speak(*wrngsid);
  co_await wait(0.5);
  Hitpng->hide();
  DbleLanepng->show();
  co_await wait(0.5);
  DbleLanepng->hide();
  co_await wait(0.5);
  introEnd(1);
}

void LevelController::introEnd(int storyLevel) {
  const int k = storyLevel - 1;
  const IntroRow* row = storyLevel >= 2 ? &introRow(storyLevel) : nullptr;
  if (row && row->redLight) RedLitL4->hide();
  DriveCam->show();
  PlayerCar->show();
  AnimCars[k].hide();
  if (row && row->hidesTraffic) Traffic[0].show();
  Captions[k].hide();
  Instructionpanels[k].show();
  LvlImg[k].show();
  introRunning_ = false;
  if (SkipButton) SkipButton->hide();
}

void LevelController::SkipIntro() {
  if (!introRunning_) return;
  // The intro is the controller's one run before START ENGINE.
  stopAllSequences();
  // What the intro may have had up when it was cut short.
  const int storyLevel = LevelNO + 1;
  Hitpng->hide();
  if (storyLevel == 1) DbleLanepng->hide();
  else (this->*introRow(storyLevel).sign)->hide();
  introEnd(storyLevel);
}

Sequence LevelController::sharedIntro(int storyLevel) {
  const IntroRow& row = introRow(storyLevel);
  const int k = storyLevel - 1;

  Captions[k].show();
  if (row.hidesTraffic) Traffic[0].hide();
  DriveCam->hide();
  PlayerCar->hide();
  AnimCars[k].show();
  co_await wait(row.opening);

  if (row.redLight) RedLitL4->show();
  (this->*row.sign)->show();
  speak(*(this->*row.signSound));
  co_await wait(row.signTime);

  (this->*row.sign)->hide();
  co_await wait(row.afterTime);

  if (row.warning) {
    Hitpng->show();
    co_await wait(row.warningTime);
    Hitpng->hide();
    co_await wait(row.settleTime);
  }

  introEnd(storyLevel);
}

Sequence LevelController::Level2() { return sharedIntro(2); }
Sequence LevelController::Level3() { return sharedIntro(3); }
Sequence LevelController::Level4() { return sharedIntro(4); }
Sequence LevelController::Level5() { return sharedIntro(5); }
Sequence LevelController::Level6() { return sharedIntro(6); }
Sequence LevelController::Level7() { return sharedIntro(7); }
Sequence LevelController::Level8() { return sharedIntro(8); }
Sequence LevelController::Level9() { return sharedIntro(9); }

// Story level 10 has no animated part: the car and camera stay as they are, and the caption
// stands with the card until the engine starts.
Sequence LevelController::Level10() {
  co_await wait(0.0);
  Captions[9].show();
  Instructionpanels[9].show();
  LvlImg[9].show();
}

}  // namespace kovel
