#pragma once
// Game and real time are counted in whole microsecond ticks so that long runs never drift.
#include <cmath>
#include <cstdint>

namespace kovel {

using Ticks = std::int64_t;  // microseconds

constexpr Ticks kTicksPerSecond = 1'000'000;

constexpr Ticks secondsToTicks(double seconds) {
  return static_cast<Ticks>(seconds * kTicksPerSecond + (seconds >= 0 ? 0.5 : -0.5));
}
constexpr double ticksToSeconds(Ticks t) { return static_cast<double>(t) / kTicksPerSecond; }

// Scales a frame or step by the time scale, rounding to the nearest tick.
inline Ticks scaleTicks(Ticks t, double scale) {
  return static_cast<Ticks>(std::llround(static_cast<double>(t) * scale));
}

}  // namespace kovel
