/*
 * Grades a run from its faults and fills the report card with them, a page at a time. The grade is
 * a sum of weights per kind of fault and does not depend on the card. Open, NextPage and Close are
 * the card's buttons; the first two set page_ and then call fill, which rewrites every line from
 * the log.
 */
#include "driving/Report.h"

#include <algorithm>
#include <string>

#include "driving/DrivingTest.h"
#include "driving/FaultLog.h"
#include "driving/FaultRules.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

namespace {
// Kinds are compared as exact strings, apart from those starting with "pass-", which the rfind
// test at position 0 catches. A kind not listed here counts 1, so a new serious one must be added.
int weight(const std::string& kind) {
  if (kind == "red-light" || kind == "no-entry" || kind == "crossing" || kind == "pedestrian" ||
      kind == "speeding-serious" ||
      kind == "park-car" ||
      kind == "no-stop" || kind == "cyclist" || kind.rfind("pass-", 0) == 0)
    return 3;
  if (kind == "stop-early" || kind == "stop-fast" || kind == "give-way" || kind == "wrong-side") return 2;
  return 1;
}
}  // namespace

// Two faults of weight 1, or one of weight 2, still give Good; a single fault of weight 3 already
// gives NeedsPractice.
Grade gradeOf(const std::vector<Fault>& faults) {
  int points = 0;
  for (const Fault& f : faults) points += weight(f.kind);
  return points == 0 ? Grade::Excellent : points <= 2 ? Grade::Good : Grade::NeedsPractice;
}

const char* gradeText(Grade g) {
  switch (g) {
    case Grade::Excellent: return N_("Grade: Excellent");
    case Grade::Good: return N_("Grade: Good");
    case Grade::NeedsPractice: return N_("Grade: Needs practice");
  }
  return "";
}

std::span<const Grade> allGrades() {
  // Static, because the returned span only points at the array and must stay valid after the call.
  static constexpr Grade kAll[] = {Grade::Excellent, Grade::Good, Grade::NeedsPractice};
  return kAll;
}

void DrivingReport::Open() {
  page_ = 0;
  fill();
  Card->show();
  // The house panels of the end of the level would cover the card's lines.
  world().requestAd(AdOp::HideTopLeft);
  world().requestAd(AdOp::HideBottomLeft);
}

void DrivingReport::NextPage() {
  const auto n = static_cast<int>(log->faults().size());
  const int perPage = static_cast<int>(Said.size());
  // Wraps round after the last page. With 7 faults at 3 to a page, the pages go 0, 1, 2 and back
  // to 0, since 9 is not below 7.
  page_ = (page_ + 1) * perPage < n ? page_ + 1 : 0;
  fill();
}

void DrivingReport::Close() {
  Card->hide();
  world().requestAd(AdOp::ShowBottomLeftRect);
  world().requestAd(AdOp::ShowTopLeft);
}

void DrivingReport::fill() {
  const auto& faults = log->faults();
  const bool mph = world().settings().getInt("SpeedUnits") == 1;
  const int perPage = static_cast<int>(Said.size());
  const auto n = static_cast<int>(faults.size());
  // Texts are written already translated: numbers go into the translated sentences.
  const Settings& settings = world().settings();
  if (n == 0) {
    Summary->setText(tr(settings, "No faults: a careful drive from start to end."));
  } else {
    int first = page_ * perPage + 1, last = std::min(n, first + perPage - 1);
    std::string s = fillIn(trn(settings, "{} fault.", "{} faults.", static_cast<unsigned long>(n)), std::to_string(n));
    // With 3 to a page, the second page of 5 faults reads "4 to 5 of 5:", while the third page of
    // 7 holds one and reads "7 of 7:". Each fillIn call fills one gap, so the numbers go in from
    // left to right.
    if (n > perPage) {
      const std::string pages = last > first ? fillIn(fillIn(tr(settings, "{} to {} of {}:"), std::to_string(first)), std::to_string(last))
                                             : fillIn(tr(settings, "{} of {}:"), std::to_string(first));
      s += ' ';
      s += fillIn(pages, std::to_string(n));
    }
    Summary->setText(s);
  }
  const std::string language = storedLanguage(settings);
  // Runs over all the rows, not just the faults, so that rows left over from a fuller page are
  // blanked. A kind without a rule in the table keeps its sentence but gets empty rule and advice
  // lines.
  for (int i = 0; i < static_cast<int>(Said.size()); ++i) {
    const int f = page_ * perPage + i;
    const FaultRule* rule = f < n ? faultRule(faults[f].kind) : nullptr;
    std::string said = f < n ? fillIn(tr(settings, "{}."), faultSentence(faults[f], mph, language)) : "";
    if (marked && f < n) said = tr(settings, faultClassText(faultClass(faults[f].kind))) + ": " + said;
    Said[i].setText(said);
    Rule[i].setText(rule ? fillIn(tr(settings, "The rule: {}"), tr(settings, rule->rule)) : "");
    Careful[i].setText(rule ? fillIn(tr(settings, "A careful driver {}"), tr(settings, rule->careful)) : "");
  }
  MoreButton->setShown(n > perPage);
}

}  // namespace kovel
