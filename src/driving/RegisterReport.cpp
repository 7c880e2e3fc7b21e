// The fault log, the hit sound and the fault note, the run's recording, the driving report and the replay, registered by name.
#include "driving/DriveNotes.h"
#include "driving/FaultLog.h"
#include "driving/Report.h"
#include "driving/ReplayView.h"
#include "driving/RunRecorder.h"
#include "driving/LevelController.h"
#include "platform/ScriptType.h"

namespace kovel {

// DrivingReport and ReplayView each have a log field, and both read their faults by position in
// that log. They have to refer to the same FaultLog for the card and the timeline to describe one
// run.
void registerReportScripts(ScriptRegistry& r) {
  r.add<FaultLog>("FaultLog")
      .field("game", &FaultLog::game)
      .field("signalRules", &FaultLog::signalRules)
      .field("parkingRules", &FaultLog::parkingRules);
  // Has no fields or operations of its own; ReplayView reaches it through its recorder field.
  r.add<RunRecorder>("RunRecorder");
  r.add<HitSound>("HitSound").field("hit", &HitSound::hit).field("gap", &HitSound::gap);
  r.add<IndicatorTick>("IndicatorTick").field("tick", &IndicatorTick::tick);
  r.add<FaultNote>("FaultNote")
      .field("log", &FaultNote::log)
      .field("line", &FaultNote::line)
      .field("text", &FaultNote::text)
      .field("seconds", &FaultNote::seconds);
  // Said, Rule and Careful are walked together by Said's count, so the scene must give the other
  // two at least as many entries.
  r.add<DrivingReport>("DrivingReport")
      .field("log", &DrivingReport::log)
      .field("Card", &DrivingReport::Card)
      .field("Summary", &DrivingReport::Summary)
      .field("Said", &DrivingReport::Said)
      .field("Rule", &DrivingReport::Rule)
      .field("Careful", &DrivingReport::Careful)
      .field("MoreButton", &DrivingReport::MoreButton)
      .field("marked", &DrivingReport::marked)
      .op("Open", &DrivingReport::Open)
      .op("NextPage", &DrivingReport::NextPage)
      .op("Close", &DrivingReport::Close);
  // Jump is the one operation here that takes an argument, the fault's index in the log. Marks
  // follow the same order, so the button at position 2 should pass 2.
  r.add<ReplayView>("ReplayView")
      .field("game", &ReplayView::game)
      .field("recorder", &ReplayView::recorder)
      .field("log", &ReplayView::log)
      .field("Bar", &ReplayView::Bar)
      .field("Timeline", &ReplayView::Timeline)
      .field("Cursor", &ReplayView::Cursor)
      .field("Marks", &ReplayView::Marks)
      .field("Clock", &ReplayView::Clock)
      .field("Caption", &ReplayView::Caption)
      .field("Report", &ReplayView::Report)
      .op("Watch", &ReplayView::Watch)
      .op("Play", &ReplayView::Play)
      .op("Pause", &ReplayView::Pause)
      .op("Faster", &ReplayView::Faster)
      .op("Jump", &ReplayView::Jump)
      .op("Close", &ReplayView::Close);
}

}  // namespace kovel
