#pragma once
// The driving report: the card the completion and failure panels' "Report" button opens. It lists
// the run's faults from the fault log in plain words with their numbers, the rule each broke and
// what a careful driver does (the table in FaultRules.h), a page of them at a time; with none, it
// says so. From it the run's replay is watched.
#include <span>
#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class FaultLog;
class ScriptRegistry;
struct Fault;

// The grade the completion panel gives a finished run, from its faults: each counts by how
// dangerous it is (a red light or a no-entry 3, a stop, give-way or wrong-side fault 2, the others
// 1); none is Excellent, up to 2 Good, more Needs practice.
enum class Grade { Excellent, Good, NeedsPractice };
Grade gradeOf(const std::vector<Fault>& faults);
// Its line on the completion panel, in English (translated as it is drawn).
const char* gradeText(Grade g);
std::span<const Grade> allGrades();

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
  bool marked = false;     // the driving test's: each fault is named with its class first

  // Buttons.
  void Open();
  void NextPage();
  void Close();

 private:
  void fill();
  int page_ = 0;
};

}  // namespace kovel
