// Fuzzes the scene loader with the game's own scripts, on either side of the road: any input is
// either refused with one printable line or builds a scene; nothing crashes, however deep or
// large the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/SceneLoader.h"
#include "platform/headless/HeadlessServices.h"
#include "game/GameScripts.h"

namespace {
struct NoScenes : kovel::SceneLibrary {
  std::unique_ptr<kovel::Scene> build(kovel::World&, const std::string&, std::string& e) override {
    e = "none";
    return nullptr;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kovel::HeadlessServices services;
  static NoScenes scenes;
  kovel::World world(services.services(), scenes);
  // As driven on the right, and mirrored for the left.
  for (bool left : {false, true}) {
    std::string error;
    auto scene = kovel::buildScene(world, kovel::gameScripts(), "fuzz.json",
                                   std::string(reinterpret_cast<const char*>(data), size), error, left);
    // Refused with one printable line: no newline and no control byte echoed from the file.
    if (!scene && (error.empty() || std::any_of(error.begin(), error.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })))
      __builtin_trap();
  }
  return 0;
}
