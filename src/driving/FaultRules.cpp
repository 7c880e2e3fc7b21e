#include "driving/FaultRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driving/FaultLog.h"
#include "driving/Guidance.h"

namespace kovel {

namespace {

constexpr FaultRule kRules[] = {
    {"hazard", "Hit a hazard at {speed}, at {time}",
     "Keep clear of cones, barriers and standing cars: every hit costs health.",
     "looks well ahead, slows early and steers round with room to spare."},
    {"stop-fast", "Came into the stop zone at {speed}, at {time}",
     "A stop zone is for stopping: come in slowly enough to stop inside it.",
     "eases off well before the line and brakes gently, so the car stops inside the zone."},
    {"stop-early", "Left the stop zone at {speed} before GO, at {time}",
     "At a stop, stop fully inside the zone, brake, and wait for GO.",
     "stands still with the brake on until GO shows, then pulls away."},
    {"give-way", "Drove up to the give-way line at {speed} without braking, at {time}",
     "At a give-way line, slow down, brake and let the traffic on the main road pass.",
     "brakes before the line, looks both ways and goes on only when the road is clear."},
    {"red-light", "Drove past a red light at {speed}, at {time}",
     "Red means stop at the line and wait there until it turns green.",
     "watches the light coming up and is ready to stop; at amber stops if it is safe to."},
    {"wrong-side", "Drove on the wrong side of the road at {speed}, at {time}",
     "Keep to your own lane: the other side belongs to the traffic coming the other way.",
     "keeps in the middle of the lane and crosses the centre line only where it is allowed."},
    {"no-entry", "Went where entry is forbidden, at {speed}, at {time}",
     "No-entry, no-turn and no-U-turn signs close that way to you.",
     "reads the signs before the junction and keeps to the way that is open."},
    {"off-road", "Drove off the road with {wheels} wheels at {speed}, at {time}",
     "Keep all four wheels on the road.",
     "steers early and smoothly and keeps the car in the middle of its lane."},
    {"scrape", "Scraped a house or a wall at {speed}, at {time}",
     "Keep clear of buildings, walls and posts.",
     "slows down in tight places and leaves a gap of a metre or more."},
    {"scrape-car", "Touched another car at {speed}, at {time}",
     "Never touch another road user: keep a safe gap.",
     "keeps two seconds behind the car ahead and looks before turning or pulling out."},
    {"bend-speed", "Took a bend at {speed}, {sideways.1} m/s\u00b2 sideways, at {time}",
     "Take a bend at a speed that keeps the car steady in its lane.",
     "slows down before the bend, then drives through it on a little power."},
};

std::string number(float v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}

}  // namespace

std::span<const FaultRule> faultRules() { return kRules; }

const FaultRule* faultRule(const std::string& kind) {
  for (const FaultRule& r : kRules)
    if (kind == r.kind) return &r;
  return nullptr;
}

std::string clockText(double seconds) {
  long s = std::lround(std::max(0.0, seconds));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

std::string faultSentence(const Fault& f, bool mph) {
  const FaultRule* r = faultRule(f.kind);
  if (!r) return f.kind + ", at " + clockText(f.clock);
  std::string out;
  for (const char* p = r->said; *p;) {
    const char* close = *p == '{' ? std::strchr(p, '}') : nullptr;
    if (!close) {
      out += *p++;
      continue;
    }
    std::string name(p + 1, close);
    p = close + 1;
    int decimals = 0;
    if (auto dot = name.find('.'); dot != std::string::npos) {
      decimals = std::atoi(name.c_str() + dot + 1);
      name.resize(dot);
    }
    if (name == "time") out += clockText(f.clock);
    else if (name == "speed") out += speedReadout(f.number(name) / 3.6f, mph);
    else out += number(f.number(name), decimals);
  }
  return out;
}

}  // namespace kovel
