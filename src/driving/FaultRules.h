#pragma once
// What the driving report says about each kind of fault: one row per kind, so that a new rule
// is one row. A row's `said` names the fault with its numbers: "{speed}" is the speed as the
// speedometer shows it ("12 km/h" or "7 mph"), "{limit}" a speed limit the same way, "{time}" the clock as m:ss, any other "{name}" the
// fault's number of that name rounded to a whole, "{name.1}" to one decimal.
#include <span>
#include <string>
#include <string_view>

namespace kovel {

struct Fault;

struct FaultRule {
  const char* kind;
  const char* said;     // what happened, with the numbers
  const char* rule;     // the rule it broke
  const char* careful;  // what a careful driver does
};

std::span<const FaultRule> faultRules();
// The row of `kind`, or null.
const FaultRule* faultRule(const std::string& kind);

// "0:41" for 41.3 seconds; minutes as many as there are.
std::string clockText(double seconds);
// The row's `said` with the fault's numbers in it ("Left the stop zone at 12 km/h before GO, at
// 0:41"), speeds in mph if `mph`; for a kind without a row, its name and time. In `language` the
// translated row is filled, so a translation may put the numbers where its sentence needs them.
std::string faultSentence(const Fault& f, bool mph = false, std::string_view language = "en");

}  // namespace kovel
