#pragma once
// Watching the last run again, from the driving report: the car put where the recording has it
// (its recorded states, so the picture is exactly the run), with play, pause, twice the speed,
// and a timeline with a mark at each fault that jumps there. While it is watched the car is out
// of the physics and the rules (its colliders off), so replaying touches nothing of the level;
// closing puts the car back where the run left it and the panels as they were.
#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class FaultLog;
class RunRecorder;
class LevelController;

class ReplayView : public Script {
 public:
  static constexpr const char* kTypeName = "ReplayView";
  static constexpr double kLeadIn = 2.0;    // s shown before a fault jumped to
  static constexpr double kCaption = 3.0;   // s a fault's words stay up after it

  Ref<LevelController> game;
  Ref<RunRecorder> recorder;
  Ref<FaultLog> log;
  Ref<Object> Bar;       // the replay's controls, shown while it is watched
  Ref<Image> Timeline;   // the track the cursor and marks sit on
  Ref<Image> Cursor;
  RefList<Object> Marks; // a button per fault, as many as there are entries
  Ref<Text> Clock;
  Ref<Text> Caption;     // the fault just passed, in words
  Ref<Object> Report;    // the report card, hidden while the replay is watched

  void update() override;

  // Buttons.
  void Watch();
  void Play();
  void Pause();
  void Faster();  // twice the speed, or back to normal
  void Jump(int fault);
  void Close();

  bool watching() const { return watching_; }
  bool playing() const { return playing_; }
  double rate() const { return rate_; }
  // Seconds from the recording's first step.
  double at() const { return at_; }
  // The fault's time on the replay's clock.
  double faultAt(int fault) const;

 private:
  void show();
  void placeMarks();
  float trackX(double seconds) const;
  // Where the drive began on the replay's clock: the engine's start. The time before it (the
  // intro, the car at rest) is not shown.
  double driveStart() const;

  bool watching_ = false;
  bool playing_ = false;
  double rate_ = 1;
  double at_ = 0;
  // What the end of the level showed before the replay, restored on closing.
  std::vector<Object*> hidden_;
  std::vector<Object*> shownForIt_;
};

}  // namespace kovel
