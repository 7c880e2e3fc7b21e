/*
 * Echoes log lines to standard error and keeps the error lines under one mutex: the newest with
 * its time, and the first 1000 in a list.
 */
#include "engine/GameLog.h"

#include <cstdio>

namespace kovel {

void GameLog::line(bool error, std::string_view text) {
  std::lock_guard<std::mutex> lock(m_);
  if (echo_) std::fprintf(stderr, "%s%.*s\n", error ? "error: " : "", static_cast<int>(text.size()), text.data());
  if (!error) return;
  last_ = std::string(text);
  when_ = std::chrono::steady_clock::now();
  if (errors_.size() < 1000) errors_.push_back(last_);
}

std::string GameLog::recentError(double seconds) const {
  std::string out;
  recentError(seconds, out);
  return out;
}

bool GameLog::recentError(double seconds, std::string& out) const {
  std::lock_guard<std::mutex> lock(m_);
  double age = std::chrono::duration<double>(std::chrono::steady_clock::now() - when_).count();
  // Before the first error `when_` is only the clock's epoch and its age means nothing, so the
  // empty text decides.
  if (last_.empty() || age > seconds) out.clear();
  else out.assign(last_);
  return !out.empty();
}

std::vector<std::string> GameLog::errors() const {
  std::lock_guard<std::mutex> lock(m_);
  return errors_;
}

}  // namespace kovel
