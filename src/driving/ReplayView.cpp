/*
 * Plays a recorded run back by posing the car itself, with at_ as the one clock that everything
 * shown is worked out from. Watch sets the stage and remembers what it changed, update moves at_
 * on, and show turns at_ into the car's pose, cursor, clock and caption. Close undoes the panel
 * and camera changes from the two remembered lists.
 */
#include "driving/ReplayView.h"

#include <algorithm>
#include <string>

#include "driving/FaultLog.h"
#include "driving/FaultRules.h"
#include "platform/Language.h"
#include "driving/RunRecorder.h"
#include "driving/LevelController.h"
#include "platform/Physics.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

// Goes from the fault's step to a sample and from there to seconds. An index outside the log gives
// 0, which Jump then raises to the drive's start.
double ReplayView::faultAt(int fault) const {
  const RunRecording& r = recorder->recording();
  const auto& faults = log->faults();
  if (fault < 0 || fault >= static_cast<int>(faults.size())) return 0;
  return r.secondsAt(r.sampleAt(faults[fault].at));
}

// The clamp keeps the start inside the recording: an engine start before the first recorded step
// gives 0, and one beyond the end gives the full length.
double ReplayView::driveStart() const {
  const RunRecording& r = recorder->recording();
  return std::clamp(ticksToSeconds(log->engineStart() - r.firstStep), 0.0, r.length());
}

// Offsets count from the track's centre. With a width of 400, a start at 10 s and an end at 70 s,
// 10 s gives -200, 40 s gives 0 and 70 s gives 200. A drive of no length puts everything at the
// left end and avoids dividing by zero.
float ReplayView::trackX(double seconds) const {
  const double from = driveStart(), length = recorder->recording().length() - from;
  const float w = Timeline->rect.size.x;
  return length > 0 ? static_cast<float>((seconds - from) / length) * w - w / 2 : -w / 2;
}

void ReplayView::Watch() {
  recorder->stop();
  // Pressing Watch again only restarts the playback. Gathering the lists a second time would lose
  // the panels already hidden, and Close could not bring them back.
  if (!watching_) {
    hidden_.clear();
    shownForIt_.clear();
    LevelController& g = *game;
    // Only what is showing now is remembered, so Close does not reveal a panel that was already
    // hidden.
    for (Object* o : {&*Report, &*g.Completepanel, &*g.Failpanel, &*g.CanvasCam, &*g.CompleteParkingcam})
      if (o->shownSelf()) {
        o->hide();
        hidden_.push_back(o);
      }
    // The house panels of the end of the level would cover the road; the report's closing brings
    // them back.
    world().requestAd(AdOp::HideTopLeft);
    world().requestAd(AdOp::HideBottomLeft);
    if (!g.DriveCam->shownSelf()) {
      g.DriveCam->show();
      shownForIt_.push_back(&*g.DriveCam);
    }
    // Out of the physics: a car put along its old way must meet no trigger of the level again.
    Object& car = *g.PlayerCar;
    car.forEach([](Object& o) {
      if (auto* c = o.get<BoxCollider>()) c->setEnabled(false);
    });
  }
  watching_ = true;
  at_ = driveStart();
  rate_ = 1;
  Bar->show();
  placeMarks();
  Play();
  show();
}

// Mark i stands for fault i. With 3 faults and 5 marks, the first three are placed and the last
// two hidden; faults beyond the last mark get none.
void ReplayView::placeMarks() {
  const int n = static_cast<int>(log->faults().size());
  for (int i = 0; i < static_cast<int>(Marks.size()); ++i) {
    Object& mark = Marks[i];
    mark.setShown(i < n);
    if (i >= n) continue;
    for (Widget* w : {static_cast<Widget*>(mark.get<Button>()), static_cast<Widget*>(mark.get<Image>())})
      if (w) w->rect.offset.x = trackX(faultAt(i));
  }
}

void ReplayView::Play() {
  // At the end there is nothing left to play, so Play starts over; anywhere else it resumes from
  // at_.
  if (at_ >= recorder->recording().length()) at_ = driveStart();
  playing_ = true;
}

void ReplayView::Pause() { playing_ = false; }

void ReplayView::Faster() { rate_ = rate_ > 1 ? 1 : 2; }

void ReplayView::Jump(int fault) {
  // A fault at 30 s starts playing from 28 s. The maximum keeps an early fault's lead-in from
  // reaching back before the drive's start.
  at_ = std::max(driveStart(), faultAt(fault) - kLeadIn);
  playing_ = true;
  show();
}

void ReplayView::Close() {
  if (!watching_) return;
  watching_ = false;
  playing_ = false;
  const RunRecording& r = recorder->recording();
  // A recording without samples has no last pose, so the car is then left where it is.
  if (!r.samples.empty()) {
    const CarSample& end = r.samples.back();
    game->PlayerCar->setLocalPose(end.position, end.rotation);
  }
  Bar->hide();
  for (Object* o : shownForIt_) o->hide();
  for (Object* o : hidden_) o->show();
  hidden_.clear();
  shownForIt_.clear();
}

void ReplayView::update() {
  if (!watching_) return;
  const double length = recorder->recording().length();
  if (playing_) {
    at_ += world().frameTime() * rate_;
    // Stops exactly on the end, so the last pose stays up until a button moves the clock.
    if (at_ >= length) {
      at_ = length;
      playing_ = false;
    }
  }
  show();
}

void ReplayView::show() {
  const RunRecording& r = recorder->recording();
  CarSample pose = r.poseAt(at_);
  game->PlayerCar->setLocalPose(pose.position, pose.rotation);
  if (Body* b = game->PlayerCar->get<Body>()) b->velocity = pose.velocity;
  Cursor->rect.offset.x = trackX(at_);
  const double start = driveStart();
  std::string clock = clockText(at_ - start) + " / " + clockText(r.length() - start);
  if (rate_ > 1) clock += "  2x";
  // show runs on every frame of the replay, even while paused, so the text is set only when it
  // differs.
  if (Clock->text() != clock) Clock->setText(clock);
  std::string caption;
  const auto& faults = log->faults();
  const bool mph = world().settings().getInt("SpeedUnits") == 1;
  for (int i = 0; i < static_cast<int>(faults.size()); ++i) {
    double t = faultAt(i);
    // When captions overlap, the later entry in the log wins: with faults at 20 s and 22 s, the
    // second one's words show at 22.5 s.
    if (at_ >= t && at_ < t + kCaption) caption = faultSentence(faults[i], mph, storedLanguage(world().settings()));
  }
  if (Caption->text() != caption) Caption->setText(caption);
}

}  // namespace kovel
