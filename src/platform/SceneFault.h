#pragma once
// A fault of the scene met while playing: a reference left empty, an index past a list's end.
// It ends only the step that met it (a script call or a sequence step); the frame goes on.
#include <stdexcept>
#include <string>

namespace kovel {

class SceneFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kovel
