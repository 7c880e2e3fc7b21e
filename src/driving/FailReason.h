#pragma once
// Why a level failed, as the failure panel says it in its "Reason" line.
#include <span>

namespace kovel {

class Object;

enum class FailReason { Unsaid, HealthEmpty, OncomingCar, ForbiddenEntry, CarCrashes, PersonHit, CyclistHit };

// The English sentence (the window translates it as it draws it); empty for Unsaid.
const char* failReasonText(FailReason why);
// Every reason with a sentence, for the checks that each translation fits its line.
std::span<const FailReason> saidFailReasons();
// Writes the sentence into the panel's child "Reason", where the panel has one.
void sayWhyFailed(Object& failPanel, FailReason why);

}  // namespace kovel
