// Every shipped scene opened on the left of the road is the mirror image of itself on the right:
// every object outside a canvas stands at the mirrored place and faces the mirrored way (the
// quarter-turn road pieces join the mirrored edges), every canvas keeps its layout, and every
// picture and sound the left-hand scene names is a file the game has.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driving/LevelState.h"
#include "platform/Rendering.h"
#include "platform/RoadSide.h"
#include "platform/SceneFolder.h"
#include "platform/Sound.h"
#include "platform/Widgets.h"
#include "game/GameScripts.h"
#include "runner/Session.h"

namespace kovel {
namespace {

const std::string kScenes = std::string(KOVEL_ASSETS_DIR) + "/scenes";

Vec3 mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }

struct Compare {
  std::string scene;
  int objects = 0;
  void near(Vec3 left, Vec3 right, const Object& o, const char* what) {
    EXPECT_LT(glm::length(left - right), 1e-3f) << scene << ": " << o.path() << ": " << what;
  }
  void file(const std::string& name, const char* folder, const Object& o) {
    if (name.empty()) return;
    EXPECT_TRUE(std::filesystem::exists(std::string(KOVEL_ASSETS_DIR) + "/" + folder + "/" + name))
        << scene << ": " << o.path() << " names " << name;
  }
  void walk(const Object& l, const Object& r, bool onCanvas) {
    ++objects;
    onCanvas = onCanvas || l.get<Canvas>();
    const auto* mesh = l.get<MeshRenderer>();
    if (onCanvas) {
      near(l.localPosition(), r.localPosition(), l, "moved on its canvas");
    } else if (mesh && mesh->shape == ShapeKind::RoadCorner) {
      // It enters through the middle of its -Z edge and leaves through the middle of its +X edge.
      auto edge = [](const Object& o, Vec3 local) { return o.position() + o.rotation() * local; };
      Vec3 in(0, 0, -mesh->size.z / 2), out(mesh->size.x / 2, 0, 0);
      near(edge(l, in), mirrored(edge(r, out)), l, "corner's edge");
      near(edge(l, out), mirrored(edge(r, in)), l, "corner's other edge");
    } else {
      near(l.position(), mirrored(r.position()), l, "place");
      near(l.rotation() * Vec3(0, 0, 1), mirrored(r.rotation() * Vec3(0, 0, 1)), l, "facing");
      near(l.rotation() * Vec3(0, 1, 0), mirrored(r.rotation() * Vec3(0, 1, 0)), l, "up");
    }
    if (mesh) file(mesh->material.texture, "images", l);
    if (const auto* image = l.get<Image>()) file(image->picture, "images", l);
    if (const auto* button = l.get<Button>()) file(button->picture, "images", l);
    if (const auto* sound = l.get<Sound>()) file(sound->clip, "sounds", l);
    ASSERT_EQ(l.childCount(), r.childCount()) << scene << ": " << l.path();
    for (std::size_t i = 0; i < l.childCount(); ++i) walk(l.child(i), r.child(i), onCanvas);
  }
};

TEST(MirroredScenes, EverySceneOnTheLeftIsTheMirrorImageOfItselfOnTheRight) {
  TestSeed = 0u;  // the driving test's route, chosen as its scene opens: the same on both sides
  for (const SceneFile& f : sceneFilesIn(kScenes)) {
    Session right(kScenes, nullptr, 1.0 / 60, gameScripts()), left(kScenes, nullptr, 1.0 / 60, gameScripts());
    setDrivesOnLeft(left.world().settings(), true);
    ASSERT_TRUE(right.open(f.scene, std::nullopt)) << f.file;
    ASSERT_TRUE(left.open(f.scene, std::nullopt)) << f.file;
    const Scene& l = *left.world().scene();
    const Scene& r = *right.world().scene();
    Compare c{f.file};
    ASSERT_EQ(l.roots.size(), r.roots.size());
    for (std::size_t i = 0; i < l.roots.size(); ++i) c.walk(*l.roots[i], *r.roots[i], false);
    EXPECT_GT(c.objects, 0) << f.file;
  }
}

}  // namespace
}  // namespace kovel
