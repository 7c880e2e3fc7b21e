#pragma once
// Numbers as the trace and error lines print them: up to six significant digits, no trailing zeros.
#include <cstdio>
#include <string>

namespace kovel {

inline std::string formatNumber(double v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

inline std::string formatSeconds(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace kovel
