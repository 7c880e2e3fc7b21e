/*
 * Writes each line to the log file if one is open and, with echo on, sends errors to standard
 * error too. Errors are also remembered for recentError() and errors(). One mutex guards the file
 * and this memory, so lines from several threads cannot mix.
 */
#include "engine/GameLog.h"

#include <cstdio>

namespace kovel {

GameLog::~GameLog() {
  if (file_) std::fclose(file_);
}

bool GameLog::openFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_);
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void GameLog::line(bool error, std::string_view text) {
  std::lock_guard<std::mutex> lock(m_);
  const char* mark = error ? "error: " : "";
  const int n = static_cast<int>(text.size());
  if (file_) {
    std::fprintf(file_, "%s%.*s\n", mark, n, text.data());
    std::fflush(file_);
  }
  if (echo_ && error) std::fprintf(stderr, "%s%.*s\n", mark, n, text.data());
  if (!error) return;
  last_ = std::string(text);
  when_ = std::chrono::steady_clock::now();
  // Keeps the first 1000 errors; later ones still replace last_ and when_.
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
  // The empty test covers the time before any error, when when_ is still the clock's epoch.
  if (last_.empty() || age > seconds) out.clear();
  else out.assign(last_);
  return !out.empty();
}

std::vector<std::string> GameLog::errors() const {
  std::lock_guard<std::mutex> lock(m_);
  return errors_;
}

}  // namespace kovel
