#pragma once
// Where the game's debug and error lines go: the log file (kovel.log in the per-user data folder),
// errors to standard error too, and the last error kept for a few seconds so that the player sees
// it on screen as one line. Debug lines are for the developer: never on the terminal.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace kovel {

class GameLog : public LogSink {
 public:
  explicit GameLog(bool echo = true) : echo_(echo) {}
  ~GameLog() override;
  GameLog(const GameLog&) = delete;
  GameLog& operator=(const GameLog&) = delete;
  void setEcho(bool echo) { echo_ = echo; }
  // Starts the log file at `path` afresh; false (and no file) when it cannot be written.
  bool openFile(const std::string& path);
  void line(bool error, std::string_view text) override;
  // The last error if it came within `seconds`, else empty.
  std::string recentError(double seconds) const;
  // The same into `out` (its buffer reused, for the frame that shows it); false when there is none.
  bool recentError(double seconds, std::string& out) const;
  std::vector<std::string> errors() const;

 private:
  bool echo_;
  std::FILE* file_ = nullptr;
  mutable std::mutex m_;
  std::string last_;
  std::chrono::steady_clock::time_point when_{};
  std::vector<std::string> errors_;
};

}  // namespace kovel
