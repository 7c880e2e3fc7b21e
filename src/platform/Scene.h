#pragma once
// One loaded scene: its name, its root objects, and how its world looks.
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace kovel {

struct Environment {
  Colour sky{0.55f, 0.75f, 0.95f, 1};
  Colour ground{0.35f, 0.55f, 0.3f, 1};
  Colour fog{0.75f, 0.85f, 0.95f, 1};
  float fogStart = 80, fogEnd = 300;  // metres
  Vec3 sunDirection{-0.4f, -1.0f, -0.3f};
  Colour sunColour{1, 0.97f, 0.9f, 1};
  float ambient = 0.35f;
};

// The object at `path` ("Canvas/Panel/Ok") among `roots` and their children, or null.
Object* findByPath(const std::vector<std::unique_ptr<Object>>& roots, const std::string& path);

struct Scene {
  std::string name;
  std::string file;
  Environment environment;
  std::vector<std::unique_ptr<Object>> roots;
};

}  // namespace kovel
