#pragma once
// Numbers as the trace and error lines print them: up to six significant digits, no trailing
// zeros; and text from outside (a file, a link) made safe for one log line.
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

// Control bytes written as escapes (\n, \t, \r, \xNN), so an echoed value stays one printable line
// and cannot drive a terminal.
inline std::string escapeControls(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out;
}

}  // namespace kovel
