// A scene built for driving on the left: the world mirrored, the canvases kept, the pictures and
// sounds that name a side swapped by name, and left and right swapped in the texts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Rendering.h"
#include "platform/RoadSide.h"
#include "platform/SceneMirror.h"
#include "platform/Sound.h"
#include "platform/TestWorld.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

TEST(SceneMirror, SwapsLeftAndRightAsWholeWordsKeepingTheirCase) {
  struct Case {
    const char* text;
    const char* swapped;
  } cases[] = {
      {"Turn left at the junction.", "Turn right at the junction."},
      {"Right, then LEFT; right-hand lane", "Left, then RIGHT; left-hand lane"},
      {"Leftover brightness, copyright", "Leftover brightness, copyright"},  // not a word of its own
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(swapLeftAndRight(c.text), c.swapped) << c.text;
}

// One object of each kind the mirror treats apart, built by the loader on either side.
constexpr const char* kScene = R"({"environment":{"sun":[-0.4,-1,-0.3]},"objects":[
  {"name":"Lane","position":[2,0,10],"rotation":[5,30,10],"children":[
    {"name":"Sign","position":[1,1,0],"rotation":[0,90,0],"shape":"sign-post",
     "material":{"texture":"sign_no_left.png"}}]},
  {"name":"Corner","position":[4,0,0],"rotation":[0,90,0],"shape":"road-corner","size":[8,0.05,8]},
  {"name":"Ring","shape":"box","material":{"texture":"sign_roundabout.png"},"sound":{"clip":"voice_turn_right.wav"}},
  {"name":"Canvas","canvas":{"mode":"overlay"},"children":[
    {"name":"Card","position":[3,0,0],"text":{"text":"Turn left, then right."}},
    {"name":"Go","button":{"label":"Left","picture":"sign_bend_right.png"}}]}
]})";

struct Sides {
  ScriptRegistry reg;
  test::TestWorld right{reg}, left{reg};
  Sides() {
    EXPECT_TRUE(right.open("s", kScene));
    left.make();
    setDrivesOnLeft(left.world->settings(), true);
    // The library the game uses reads the stored side; here the loader is told it directly.
    std::string error;
    scene = buildScene(*left.world, reg, "s.json", kScene, error, drivesOnLeft(left.world->settings()));
    EXPECT_NE(scene, nullptr) << error;
  }
  std::unique_ptr<Scene> scene;
  // By path in the left-hand scene, which no world has installed.
  Object& l(const std::string& path) {
    Object* at = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
      std::size_t to = std::min(path.find('/', from), path.size());
      std::string name = path.substr(from, to - from);
      Object* next = nullptr;
      if (!at) {
        for (auto& root : scene->roots)
          if (root->name() == name) next = root.get();
      } else {
        for (std::size_t i = 0; i < at->childCount(); ++i)
          if (at->child(i).name() == name) next = &at->child(i);
      }
      if (!next) throw std::runtime_error("no " + path);
      at = next;
      from = to + 1;
    }
    return *at;
  }
  Object& r(const std::string& path) { return *right.world->find(path); }
};

Vec3 mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_LT(glm::length(a - b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

TEST(SceneMirror, MirrorsTheWorldKeepsTheCanvasAndSwapsWhatNamesASide) {
  Sides s;
  ASSERT_NE(s.scene, nullptr);
  // Places and facings, through a parent, are the mirror images of the right-hand ones.
  for (const char* path : {"Lane", "Lane/Sign"}) {
    expectNear(s.l(path).position(), mirrored(s.r(path).position()), path);
    for (Vec3 axis : {Vec3(0, 0, 1), Vec3(0, 1, 0)})
      expectNear(s.l(path).rotation() * axis, mirrored(s.r(path).rotation() * axis), path);
  }
  // The quarter turn enters and leaves the tile through the mirror images of its edges.
  auto edges = [](Object& o) {
    return std::pair{o.position() + o.rotation() * Vec3(0, 0, -4), o.position() + o.rotation() * Vec3(4, 0, 0)};
  };
  auto [inR, outR] = edges(s.r("Corner"));
  auto [inL, outL] = edges(s.l("Corner"));
  expectNear(inL, mirrored(outR), "corner, one edge");
  expectNear(outL, mirrored(inR), "corner, the other edge");
  // On the canvas nothing moves; a text says the other side, a button keeps its label.
  expectNear(s.l("Canvas/Card").localPosition(), s.r("Canvas/Card").localPosition(), "Card");
  EXPECT_EQ(s.l("Canvas/Card").get<Text>()->text(), "Turn right, then left.");
  EXPECT_EQ(s.l("Canvas/Go").get<Button>()->label, "Left");
  EXPECT_EQ(s.l("Canvas/Go").get<Button>()->picture, "sign_bend_left.png");
  EXPECT_EQ(s.l("Lane/Sign").get<MeshRenderer>()->material.texture, "sign_no_right.png");
  EXPECT_EQ(s.l("Ring").get<MeshRenderer>()->material.texture, "sign_roundabout_left.png");
  EXPECT_EQ(s.l("Ring").get<Sound>()->clip, "voice_turn_left.wav");
  EXPECT_FLOAT_EQ(s.scene->environment.sunDirection.x, 0.4f);
}

// A voice's clip and its caption change sides together, so the line on screen says what is heard.
TEST(SceneMirror, AVoiceCaptionSaysWhatItsSwappedClipSays) {
  nlohmann::json doc = nlohmann::json::parse(R"({"objects":[{"name":"TurnLeft","sound":{"clip":"voice_turn_left.wav"},
    "scripts":[{"type":"VoiceCaption","fields":{"text":"Captions/Voice/Text","caption":"Turn left.","seconds":2.5}}]}]})");
  mirrorForLeftHandTraffic(doc);
  const nlohmann::json& o = doc["objects"][0];
  EXPECT_EQ(o["sound"]["clip"], "voice_turn_right.wav");
  EXPECT_EQ(o["scripts"][0]["fields"]["caption"], "Turn right.");
  EXPECT_EQ(o["scripts"][0]["fields"]["text"], "Captions/Voice/Text");
}

}  // namespace
}  // namespace kovel
