// Links: SDL_OpenURL says yes even with no opener, so the opener is looked for on PATH first.
#include <gtest/gtest.h>

#include "engine/SdlDevice.h"

namespace kovel {
namespace {

TEST(SdlDevice, OpenerIsLookedForOnPath) {
  struct Case {
    const char* name;
    const char* path;
    bool found;
  } cases[] = {
      {"sh", "/no/such/dir:/bin", true},
      {"sh", "/bin:", true},
      {"no-such-program-for-kovel", "/bin:/usr/bin", false},
      {"sh", "", false},
      {"sh", "::", false},
  };
  for (auto& c : cases) EXPECT_EQ(findOnPath(c.name, c.path), c.found) << c.name << " in \"" << c.path << "\"";
}

}  // namespace
}  // namespace kovel
