#include "driving/Report.h"

#include <algorithm>
#include <string>

#include "driving/FaultLog.h"
#include "driving/FaultRules.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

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
  if (n == 0) {
    Summary->setText("No faults: a careful drive from start to end.");
  } else {
    int first = page_ * perPage + 1, last = std::min(n, first + perPage - 1);
    std::string s = n == 1 ? "One fault." : std::to_string(n) + " faults.";
    if (n > perPage)
      s += " " + std::to_string(first) + (last > first ? " to " + std::to_string(last) : "") + " of " + std::to_string(n) + ":";
    Summary->setText(s);
  }
  for (int i = 0; i < static_cast<int>(Said.size()); ++i) {
    const int f = page_ * perPage + i;
    const FaultRule* rule = f < n ? faultRule(faults[f].kind) : nullptr;
    Said[i].setText(f < n ? faultSentence(faults[f], mph) + "." : "");
    Rule[i].setText(rule ? std::string("The rule: ") + rule->rule : "");
    Careful[i].setText(rule ? std::string("A careful driver ") + rule->careful : "");
  }
  MoreButton->setShown(n > perPage);
}

}  // namespace kovel
