/*
 * Picks the stream for trace lines and gives the world a callback that writes to it; open() must
 * come before attach().
 */
#include "runner/TraceOutput.h"

#include <iostream>

#include "platform/World.h"

namespace kovel {

bool TraceOutput::open(const std::string& path, std::string& error) {
  if (path == "-") {
    out_ = &std::cout;
  } else if (!path.empty()) {
    file_.open(path);
    if (!file_) {
      error = "cannot write the trace " + path;
      return false;
    }
    out_ = &file_;
  }
  return true;
}

void TraceOutput::attach(World& world, bool flushEachLine) {
  if (!out_) return;
  // The callback keeps this pointer, so file_ must outlive the last traced line.
  std::ostream* out = out_;
  world.setTrace([out, flushEachLine](const std::string& line) {
    *out << line << '\n';
    if (flushEachLine) out->flush();
  });
}

void TraceOutput::flush() {
  if (out_) out_->flush();
}

}  // namespace kovel
