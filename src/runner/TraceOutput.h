#pragma once
// Where `--trace` sends the world's trace lines: a file, standard output for "-", or nowhere.
// The headless runner and the real game write through it, so both give the same lines.
#include <fstream>
#include <iosfwd>
#include <string>

namespace kovel {

class World;

class TraceOutput {
 public:
  // An empty path traces nothing. False with `error` set when the file cannot be written.
  bool open(const std::string& path, std::string& error);
  // Sends the world's lines here. `flushEachLine` for a run that can end at any moment (a window
  // closed, the process stopped): what was traced up to then is in the file.
  void attach(World& world, bool flushEachLine);
  void flush();

 private:
  std::ofstream file_;
  std::ostream* out_ = nullptr;
};

}  // namespace kovel
