/*
 * Gives a level's failure one fixed sentence per reason and puts it on the failure panel, with a
 * separate list of the reasons that have one.
 */
#include "driving/FailReason.h"

#include "platform/Language.h"
#include "platform/Object.h"
#include "platform/Widgets.h"

namespace kovel {

const char* failReasonText(FailReason why) {
  switch (why) {
    case FailReason::HealthEmpty: return N_("Your health ran out: too many hits.");
    case FailReason::OncomingCar: return N_("You crashed into a car coming the other way.");
    case FailReason::ForbiddenEntry: return N_("You drove where entry is forbidden.");
    case FailReason::CarCrashes: return N_("Too many crashes with other cars.");
    case FailReason::PersonHit: return N_("You hit a person on foot.");
    case FailReason::CyclistHit: return N_("You hit a cyclist.");
    // Without a default case, a compiler's switch warning can point out an enumerator added later.
    case FailReason::Unsaid: break;
  }
  return "";
}

std::span<const FailReason> saidFailReasons() {
  // Kept by hand beside the switch: a new reason needs both. Static, so the returned span stays
  // valid.
  static constexpr FailReason kSaid[] = {FailReason::HealthEmpty, FailReason::OncomingCar, FailReason::ForbiddenEntry,
                                         FailReason::CarCrashes, FailReason::PersonHit,
                                         FailReason::CyclistHit};
  return kSaid;
}

void sayWhyFailed(Object& failPanel, FailReason why) {
  if (Object* line = failPanel.findChild("Reason"))
    if (Text* text = line->get<Text>()) text->setText(failReasonText(why));
}

}  // namespace kovel
