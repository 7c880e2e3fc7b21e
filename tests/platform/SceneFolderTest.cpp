// Finding the scene a person means in a folder of scene files: by the scene's name or its file's,
// with the scenes that are there listed when neither matches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/SceneFolder.h"

namespace kovel {
namespace {

TEST(SceneFolder, FindsASceneByItsNameOrItsFilesAndListsThemOtherwise) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / "scene-folder";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "kovel-gameplay-1.json") << R"({"scene": "Kovel gamePlay 1", "about": {"scene": "not this"}})";
  std::ofstream(dir / "splash.json") << R"({"objects": []})";  // named by its file
  std::ofstream(dir / "elsewhere.json") << R"({"scene": "Somewhere"})";  // no scene the folder can open
  std::ofstream(dir / "notes.txt") << "not a scene";

  struct Case {
    const char* typed;
    const char* scene;  // empty: not found
  } cases[] = {
      {"Kovel gamePlay 1", "Kovel gamePlay 1"}, {"kovel-gameplay-1", "Kovel gamePlay 1"},
      {"kovel-gameplay-1.json", "Kovel gamePlay 1"}, {"kovel gameplay 1", "Kovel gamePlay 1"},
      {"splash", "splash"}, {"splash.json", "splash"},
      {"Somewhere", ""}, {"elsewhere", ""}, {"notes", ""}, {"gameplay", ""},
  };
  for (const Case& c : cases) {
    std::string scene, error;
    bool found = findScene(dir.string(), c.typed, scene, error);
    EXPECT_EQ(found, *c.scene != '\0') << c.typed << ": " << error;
    if (found) {
      EXPECT_EQ(scene, c.scene) << c.typed;
    }
  }
  std::string scene, error;
  ASSERT_FALSE(findScene(dir.string(), "gameplay", scene, error));
  EXPECT_EQ(error, "there is no scene \"gameplay\" in " + dir.string() +
                       "; its scenes are kovel-gameplay-1 (\"Kovel gamePlay 1\"), splash (\"splash\")");
  ASSERT_FALSE(findScene((dir / "none").string(), "splash", scene, error));
  EXPECT_NE(error.find("holds no scene files"), std::string::npos) << error;
}

}  // namespace
}  // namespace kovel
