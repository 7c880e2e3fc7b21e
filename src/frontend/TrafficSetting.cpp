/*
 * Keeps the traffic level in the settings and marks the button whose index equals it.
 */
#include "frontend/TrafficSetting.h"

#include <algorithm>

#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr const char* kKey = "Traffic";  // the key free drive's traffic reads
}  // namespace

void TrafficSetting::awake() { mark(); }

void TrafficSetting::Choose(int level) {
  world().settings().setInt(kKey, std::clamp(level, 0, 2));
  mark();
}

void TrafficSetting::mark() {
  // Clamped on reading too: a stored 7 marks entry 2, and a missing value also reads as 2.
  const int chosen = std::clamp(world().settings().getInt(kKey, 2), 0, 2);
  for (std::size_t i = 0; i < Choices.size(); ++i) Choices[static_cast<long long>(i)].selected = int(i) == chosen;
}

}  // namespace kovel
