#pragma once
// Builds scenes from JSON scene files (the format is documented in docs/scene-format.md).
// Everything is checked before the scene starts; a fault is one line naming the file, the
// object and the field.
#include <memory>
#include <string>

#include "platform/World.h"

namespace kovel {

class ScriptRegistry;

// Parses `text` (read from `file`) into a scene for `world`. Null on a fault, with `error` set.
// With `leftHandTraffic` the scene is built as its mirror image (platform/SceneMirror.h).
std::unique_ptr<Scene> buildScene(World& world, const ScriptRegistry& scripts, const std::string& file,
                                  const std::string& text, std::string& error, bool leftHandTraffic = false);

// The file a scene name is kept in: lower case, spaces as dashes ("Kovel mainmenu 1" ->
// "kovel-mainmenu-1.json").
std::string sceneFileName(const std::string& sceneName);

// Scenes from a folder of scene files, mirrored when the stored settings drive on the left
// (platform/RoadSide.h).
class FolderSceneLibrary : public SceneLibrary {
 public:
  FolderSceneLibrary(std::string folder, const ScriptRegistry& scripts) : folder_(std::move(folder)), scripts_(scripts) {}
  std::unique_ptr<Scene> build(World& world, const std::string& name, std::string& error) override;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  const ScriptRegistry& scripts_;
};

}  // namespace kovel
