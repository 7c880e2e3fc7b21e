#pragma once
// The scenes a folder of scene files holds, and the one a person means by what they type: a
// scene's name ("Kovel gamePlay 1") or its file's name, with or without ".json".
#include <string>
#include <vector>

namespace kovel {

struct SceneFile {
  std::string file;   // the file's name in the folder ("kovel-gameplay-1.json")
  std::string scene;  // the scene it holds: its "scene" key, else the name its file stands for
};

// Every scene file of the folder that a FolderSceneLibrary can open, sorted by file name.
std::vector<SceneFile> sceneFilesIn(const std::string& folder);

// The scene `given` names in `folder`. False when no file of the folder holds it, with `error`
// listing the scenes that are there.
bool findScene(const std::string& folder, const std::string& given, std::string& scene, std::string& error);

}  // namespace kovel
