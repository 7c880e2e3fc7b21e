#pragma once
// The driving report: the card the completion and failure panels' "Report" button opens. It lists
// the run's faults from the fault log in plain words with their numbers, the rule each broke and
// what a careful driver does (the table in FaultRules.h), a page of them at a time; with none, it
// says so. From it the run's replay is watched.
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class FaultLog;
class ScriptRegistry;

// FaultLog, RunRecorder, DrivingReport and ReplayView with their fields and operations.
void registerReportScripts(ScriptRegistry& r);

class DrivingReport : public Script {
 public:
  static constexpr const char* kTypeName = "DrivingReport";

  Ref<FaultLog> log;
  Ref<Object> Card;      // the modal card
  Ref<Text> Summary;     // how many faults, or that there were none
  // A page of faults, one to an entry: what happened, the rule, the careful way (as many entries
  // in each list).
  RefList<Text> Said;
  RefList<Text> Rule;
  RefList<Text> Careful;
  Ref<Object> MoreButton;  // shown when the faults fill more than one page

  // Buttons.
  void Open();
  void NextPage();
  void Close();

 private:
  void fill();
  int page_ = 0;
};

}  // namespace kovel
