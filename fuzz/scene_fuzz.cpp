// Fuzzes the scene loader with the game's own scripts: any input is either refused with one
// line or builds a scene; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/SceneLoader.h"
#include "platform/headless/HeadlessServices.h"
#include "runner/GameScripts.h"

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
  std::string error;
  auto scene = kovel::buildScene(world, kovel::gameScripts(), "fuzz.json",
                                 std::string(reinterpret_cast<const char*>(data), size), error);
  if (!scene && (error.empty() || error.find('\n') != std::string::npos)) __builtin_trap();
  return 0;
}
