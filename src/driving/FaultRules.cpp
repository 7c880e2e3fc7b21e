/*
 * Turns a recorded fault into the sentence a driver reads. A constant table holds the wording by
 * kind, and faultRule finds the row. faultSentence translates the row's pattern first, then walks
 * it and replaces each braced name with the clock, a speed or a plain number taken from the fault.
 * The table and the code that records faults are joined only by strings, the kind and the names of
 * the numbers, so a renaming must be made on both sides. No state changes between calls, so they
 * may come in any order.
 */
#include "driving/FaultRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driving/FaultLog.h"
#include "driving/Guidance.h"
#include "platform/Language.h"

namespace kovel {

namespace {

// A kind must match the recorded string exactly, as "stop-early" does in FaultLog. A braced name
// other than time must be one of the numbers recorded with that fault, because Fault::number
// answers 0 for a name it does not find and the sentence would then show 0. Only `said` is filled
// in by faultSentence, so braces in the other two texts would stay as they are. The English text
// is also what is handed to translate, so rewording a row changes what its translation is looked
// up by.
constexpr FaultRule kRules[] = {
    {"hazard", N_("Hit a hazard at {speed}, at {time}"),
     N_("Keep clear of cones, barriers and standing cars: every hit costs health."),
     N_("looks well ahead, slows early and steers round with room to spare.")},
    {"stop-fast", N_("Came into the stop zone at {speed}, at {time}"),
     N_("A stop zone is for stopping: come in slowly enough to stop inside it."),
     N_("eases off well before the line and brakes gently, so the car stops inside the zone.")},
    {"stop-early", N_("Left the stop zone at {speed} before GO, at {time}"),
     N_("At a stop, stop fully inside the zone, brake, and wait for GO."),
     N_("stands still with the brake on until GO shows, then pulls away.")},
    {"give-way", N_("Drove up to the give-way line at {speed} without braking, at {time}"),
     N_("At a give-way line, slow down, brake and let the traffic on the main road pass."),
     N_("brakes before the line, looks both ways and goes on only when the road is clear.")},
    {"red-light", N_("Drove past a red light at {speed}, at {time}"),
     N_("Red means stop at the line and wait there until it turns green."),
     N_("watches the light coming up and is ready to stop; at amber stops if it is safe to.")},
    {"wrong-side", N_("Drove on the wrong side of the road at {speed}, at {time}"),
     N_("Keep to your own lane: the other side belongs to the traffic coming the other way."),
     N_("keeps in the middle of the lane and crosses the centre line only where it is allowed.")},
    {"no-entry", N_("Went where entry is forbidden, at {speed}, at {time}"),
     N_("No-entry, no-turn and no-U-turn signs close that way to you."),
     N_("reads the signs before the junction and keeps to the way that is open.")},
    {"off-road", N_("Drove off the road with {wheels} wheels at {speed}, at {time}"),
     N_("Keep all four wheels on the road."),
     N_("steers early and smoothly and keeps the car in the middle of its lane.")},
    {"scrape", N_("Scraped a house or a wall at {speed}, at {time}"),
     N_("Keep clear of buildings, walls and posts."),
     N_("slows down in tight places and leaves a gap of a metre or more.")},
    {"scrape-car", N_("Touched another car at {speed}, at {time}"),
     N_("Never touch another road user: keep a safe gap."),
     N_("keeps two seconds behind the car ahead and looks before turning or pulling out.")},
    {"bend-speed", N_("Took a bend at {speed}, {sideways.1} m/s\u00b2 sideways, at {time}"),
     N_("Take a bend at a speed that keeps the car steady in its lane."),
     N_("slows down before the bend, then drives through it on a little power.")},
    {"no-signal", N_("Turned at a junction at {speed} without signalling, at {time}"),
     N_("Signal before every turn, in good time, the way you are going."),
     N_("signals well before the junction, then slows down and turns.")},
    {"no-signal-exit", N_("Left the roundabout at {speed} without signalling, at {time}"),
     N_("Signal your way off a roundabout as you pass the exit before yours."),
     N_("signals as it passes the exit before its own and keeps it on until it is off the ring.")},
    {"pull-away", N_("Pulled away without signalling, at {time}"),
     N_("Before pulling away, look round and signal that you are moving off."),
     N_("looks over its shoulder, signals, and pulls away when the road is clear.")},
    {"signal-on", N_("Left the indicator on for {seconds} s with no turn, at {time}"),
     N_("Cancel a signal you no longer need: it misleads other road users."),
     N_("signals only for what it is about to do and checks the indicator is off after the turn.")},
    {"speeding", N_("Drove at {speed} for 3 s where the limit is {limit}, at {time}"),
     N_("Keep to the speed limit: the signs say the most you may drive at."),
     N_("watches for limit signs, slows before the sign and keeps a little under the limit.")},
    {"speeding-serious", N_("Drove at {speed} where the limit is {limit}, at {time}"),
     N_("Serious fault: far over the limit, you cannot stop for what comes."),
     N_("is down to the new limit by the sign and checks the speedometer often.")},
    {"crossing", N_("Did not give way to a person at a crossing, at {speed}, at {time}"),
     N_("Serious fault: give way to people at or on a zebra, and on a crossing with lights."),
     N_("slows near a crossing, watches the kerbs and stops at the line for anyone there.")},
    {"pedestrian", N_("Hit a person on foot at {speed}, at {time}"),
     N_("Dangerous fault: never drive at a person on foot; stop and let them cross."),
     N_("expects people near crossings and drives at a speed it can stop from.")},
    {"park-car", N_("Touched a parked car at {speed} while parking, at {time}"),
     N_("Serious fault: a manoeuvre must never touch another car."),
     N_("creeps at walking pace, looks all round and stops well before a car.")},
    {"kerb", N_("Drove onto the kerb at {speed}, at {time}"),
     N_("Keep the wheels off the kerb: stop a hand's width from it."),
     N_("reverses slowly, watches the kerb in the mirror and stops short of it.")},
    {"park-outside", N_("Stopped with {wheels} of 4 wheels outside the space, {angle} degrees askew, at {time}"),
     N_("End a manoeuvre straight and inside the space."),
     N_("checks the lines all round and corrects before it stops.")},
    {"park-moves", N_("Needed {corrections} corrections to park, at {time}"),
     N_("Park in one move, with a correction or two at most."),
     N_("starts from the right place, turns the wheel in good time and goes slowly.")},
    {"pass-close", N_("Passed a cyclist {gap.1} m from them, at {speed}, at {time}"),
     N_("Serious fault: leave at least 1.5 m beside a cyclist as you pass."),
     N_("waits behind until there is room, then passes wide, well over towards the centre line.")},
    {"pass-line", N_("Passed over a solid centre line at {speed}, at {time}"),
     N_("Serious fault: never cross a solid centre line to pass; the view ahead is too short."),
     N_("stays behind at a safe distance until the line is broken and the road ahead is clear.")},
    {"pass-oncoming", N_("Passed with a car coming {gap} m away, at {speed}, at {time}"),
     N_("Serious fault: pass only when the other side is clear far enough ahead."),
     N_("lets the oncoming car go by first, then passes with the road clear ahead.")},
    {"cyclist", N_("Hit a cyclist at {speed}, at {time}"),
     N_("Dangerous fault: never touch a cyclist; keep well back or pass wide."),
     N_("follows a cyclist at a distance and passes only with plenty of room.")},
    {"slow-reaction", N_("Braked {seconds.1} s late, from {speed}, at {time}"),
     N_("In an emergency, brake at once and hard, keeping the wheel straight."),
     N_("keeps its foot ready near a school or a park, and brakes the moment it is told to stop.")},
    {"no-stop", N_("Did not stop when told to, going past at {speed}, at {time}"),
     N_("Serious fault: when a child runs out, stop; never try to get past them."),
     N_("stops in a straight line and waits until the child is off the road.")},
};

// The precision is passed as an argument through "%.*f", so one format serves whole and decimal
// placeholders: 4.26 gives "4" with 0 decimals and "4.3" with 1. snprintf cuts a longer result to
// the buffer instead of running past it.
std::string number(float v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}

}  // namespace

// The span views the static table, so it stays valid for the whole run and copies no rows.
std::span<const FaultRule> faultRules() { return kRules; }

const FaultRule* faultRule(const std::string& kind) {
  // A linear scan that returns the first match, so a second row with the same kind would never be
  // reached. The comparison is by content, since one side is a std::string. The pointer refers
  // into the table and may be kept.
  for (const FaultRule& r : kRules)
    if (kind == r.kind) return &r;
  return nullptr;
}

std::string clockText(double seconds) {
  // Negative times count as 0. Rounding to whole seconds comes before the split into minutes, so
  // 59.6 becomes 60 and reads "1:00"; rounding the seconds after the split could give "0:60".
  long s = std::lround(std::max(0.0, seconds));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

std::string faultSentence(const Fault& f, bool mph, std::string_view language) {
  const FaultRule* r = faultRule(f.kind);
  // FaultLog::note accepts whatever kind a script passes, so a kind without a row still has to
  // give a readable line.
  if (!r) return fillIn(fillIn(translate(language, "{}, at {}"), f.kind), clockText(f.clock));
  // Translated with its braces still in place, because the filled sentence would differ with each
  // fault's numbers. The local string must outlive the loop, as p points into it.
  const std::string said = translate(language, r->said);
  std::string out;
  // The header has no step: p moves on by one character in the plain branch, or past the closing
  // brace after a placeholder.
  for (const char* p = said.c_str(); *p;) {
    // An opening brace with no closing one after it leaves this null and is copied as ordinary
    // text.
    const char* close = *p == '{' ? std::strchr(p, '}') : nullptr;
    if (!close) {
      out += *p++;
      continue;
    }
    std::string name(p + 1, close);
    // For "{sideways.1} m/s", name is now "sideways.1" and p stands on the space after the brace.
    p = close + 1;
    int decimals = 0;
    if (auto dot = name.find('.'); dot != std::string::npos) {
      // The digits must be read before the name is cut. With "sideways.1" the dot is at index 8,
      // atoi reads 1, and resize leaves "sideways", the name the fault's number is stored under.
      // Without a dot, decimals stays 0.
      decimals = std::atoi(name.c_str() + dot + 1);
      name.resize(dot);
    }
    // The time comes from the fault's clock, not from its list of numbers, so a number stored as
    // "time" would not be shown.
    if (name == "time") out += clockText(f.clock);
    else if (name == "speed" || name == "limit") {
      // The number as the speedometer shows it, the unit in the language.
      const std::string readout = speedReadout(f.number(name) / 3.6f, mph);
      // Keeps the readout up to and including its first space, then adds the translated unit: "12
      // km/h" gives "12 " and the unit. This relies on that space: with none, npos + 1 wraps to 0
      // and only the unit is written.
      out += readout.substr(0, readout.find(' ') + 1) + translate(language, mph ? "mph" : "km/h");
    }
    else out += number(f.number(name), decimals);
  }
  return out;
}

}  // namespace kovel
