#include "game/TraceOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/World.h"

namespace kovel {

TraceOutput::~TraceOutput() {
  flush();
  if (own_) ::close(fd_);
}

bool TraceOutput::open(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  path_ = path == "-" ? "(standard output)" : path;
  int fd = 1;
  if (path != "-") {
    // Without O_NONBLOCK a pipe with no reader would hold the start until one came.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = "cannot write the trace " + path + " (" +
              (errno == ENXIO ? std::string("a pipe that no one reads") : std::strerror(errno)) + ")";
      return false;
    }
  }
  struct stat st {};
  bool known = ::fstat(fd, &st) == 0;
  bool kind = known && (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
  if (!kind && fd != 1) {
    if (fd != 1) ::close(fd);
    error = "cannot write the trace " + path_ + " (not a file, a device or a pipe)";
    return false;
  }
  // Once open, lines are written as to any file: a reader that is slow is waited for.
  if (fd != 1) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // A reader that goes away is a failed write to report, not a signal that ends the game.
  if (!known || !S_ISREG(st.st_mode)) ::signal(SIGPIPE, SIG_IGN);
  fd_ = fd;
  own_ = fd != 1;
  return true;
}

void TraceOutput::attach(World& world, bool flushEachLine) {
  if (fd_ < 0) return;
  world.setTrace([this, flushEachLine](const std::string& line) { add(line, flushEachLine); });
}

void TraceOutput::add(const std::string& line, bool flushNow) {
  if (!failure_.empty()) return;  // said once; the run is ending
  held_ += line;
  held_ += '\n';
  if (flushNow || held_.size() >= 64 * 1024) flush();
}

bool TraceOutput::flush() {
  std::size_t done = 0;
  while (failure_.empty() && done < held_.size()) {
    ssize_t n = ::write(fd_, held_.data() + done, held_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      failure_ = "the trace " + path_ + " cannot be written (" +
                 (n < 0 ? std::strerror(errno) : "nothing was taken") + "); lines were lost";
    }
  }
  held_.clear();
  return failure_.empty();
}

}  // namespace kovel
