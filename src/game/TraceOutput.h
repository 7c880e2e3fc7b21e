#pragma once
// Where `--trace` sends the world's trace lines: a file, standard output for "-", or nowhere.
// The headless runner and the real game write through it, so both give the same lines.
#include <string>

namespace kovel {

class World;

class TraceOutput {
 public:
  TraceOutput() = default;
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;
  ~TraceOutput();
  // An empty path traces nothing. False with `error` set when the trace cannot be written: a
  // pipe with no reader, a folder, a socket. Never blocks: the file is opened without waiting
  // for a reader, and only a regular file, a character device or a pipe someone reads is kept.
  bool open(const std::string& path, std::string& error);
  // Sends the world's lines here; the world must not trace after this output is gone.
  // `flushEachLine` for a run that can end at any moment (a window closed, the process
  // stopped): what was traced up to then is in the file.
  void attach(World& world, bool flushEachLine);
  // Writes what is held. False once any line could not be written (a full disk, a closed pipe).
  bool flush();
  // Why the trace lost lines, in one line; empty while every line was written.
  const std::string& failure() const { return failure_; }

 private:
  void add(const std::string& line, bool flushNow);
  int fd_ = -1;
  bool own_ = false;
  std::string path_;
  std::string held_;
  std::string failure_;
};

}  // namespace kovel
