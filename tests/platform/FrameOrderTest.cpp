// The order of a frame, recorded from the calls the scripts receive.
#include <gtest/gtest.h>

#include "platform/Sound.h"
#include "platform/TestWorld.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

// Tests the order of calls within a frame by having scripts write every call they receive into one
// shared list, which the tests compare whole. The fixture owns that list, and the scripts reach it
// through this global pointer because the registry creates them from scene text. A scene is
// already open when a test body begins, so its awake entries are in the list before the first
// frame. The ordering tests then clear the list, advance frames and compare what was added.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public Script {
 public:
  static constexpr const char* kTypeName = "Recorder";
  void note(const std::string& s) { gCalls->push_back(object().name() + "." + s); }
  void awake() override { note("awake"); }
  void start() override {
    note("start");
    // Starting the sequence here records nothing yet; its first entry comes in the following
    // frame, between update and lateUpdate.
    run(Tick());
  }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onTriggerEnter(Object& o) override { note("enter:" + o.name()); }
  void onTriggerExit(Object& o) override { note("exit:" + o.name()); }
  void onCollision(Object& o) override { note("collide:" + o.name()); }
  Sequence Tick() {
    for (;;) {
      // Waiting comes before the note, so a run must be resumed once before it records anything,
      // and then adds one entry per frame while game time moves.
      co_await wait(0);
      note("sequence");
    }
  }
};

struct FrameOrder : ::testing::Test {
  std::vector<std::string> calls;
  ScriptRegistry reg;
  std::unique_ptr<test::TestWorld> tw;
  void SetUp() override {
    // Set before the scene opens, because awake runs during open and note writes through this
    // pointer.
    gCalls = &calls;
    reg.add<Recorder>("Recorder");
    tw = std::make_unique<test::TestWorld>(reg);
    tw->scenes.texts["next"] = R"({"objects":[{"name":"N","scripts":[{"type":"Recorder"}]}]})";
    ASSERT_TRUE(tw->open("first", R"({"objects":[
      {"name":"A","scripts":[{"type":"Recorder"}]},
      {"name":"B","scripts":[{"type":"Recorder"}]}]})"));
  }
  // Cleared while the list still exists, so the pointer does not outlive it; the next SetUp points
  // it at a new list.
  void TearDown() override { gCalls = nullptr; }
};

TEST_F(FrameOrder, StepsRunInTheDocumentedOrder) {
  EXPECT_EQ(calls, (std::vector<std::string>{"A.awake", "B.awake"})) << "awake at scene creation, before any start";
  calls.clear();
  tw->frames(1);
  // A phase finishes for both objects before the next begins, with A ahead of B as in the scene
  // text.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.start", "B.start", "A.fixed", "B.fixed", "A.update", "B.update",
                                             "A.late", "B.late"}));
  calls.clear();
  World& w = *tw->world;
  // One queued contact gives two entries, and the object passed first hears first: Enter(A, B)
  // gives A.enter:B, then B.enter:A.
  w.queueContact(ContactKind::Enter, *w.find("A"), *w.find("B"));
  w.queueContact(ContactKind::Collision, *w.find("B"), *w.find("A"));
  tw->frames(1);
  // Contacts come inside the physics step, to both objects, in the order they were made.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.fixed", "B.fixed", "A.enter:B", "B.enter:A", "B.collide:A",
                                             "A.collide:B", "A.update", "B.update", "A.sequence", "B.sequence",
                                             "A.late", "B.late"}));
  calls.clear();
  // A removal goes at the end of the frame; the object gets no more contacts meanwhile.
  w.find("B")->remove();
  // Neither side hears this contact, not even A, which stays. B still runs its remaining phases in
  // this frame.
  w.queueContact(ContactKind::Exit, *w.find("A"), *w.find("B"));
  tw->frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.fixed", "B.fixed", "A.update", "B.update", "A.sequence",
                                             "B.sequence", "A.late", "B.late"}));
  EXPECT_EQ(w.find("B"), nullptr);
}

TEST_F(FrameOrder, SceneLoadTakesEffectNextFrameAndTheLastRequestWins) {
  tw->frames(1);
  calls.clear();
  World& w = *tw->world;
  w.loadScene("nowhere");
  // Replaces the request for "nowhere", which has no scene text. Both calls only record a wish, so
  // A can still be found below.
  w.loadScene("next");
  EXPECT_NE(w.find("A"), nullptr);
  tw->frames(1);
  EXPECT_EQ(w.find("A"), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"N.awake", "N.start", "N.fixed", "N.update", "N.late"}));
  // The one run belongs to N; those of A and B would make three.
  EXPECT_EQ(w.scheduler().liveRuns(), 1u) << "the old scene's sequences ended with it";
}

TEST_F(FrameOrder, NoPhysicsStepsWhileTheTimeScaleIsZero) {
  tw->frames(1);
  calls.clear();
  tw->world->setTimeScale(0);
  tw->frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.update", "B.update", "A.late", "B.late"}))
      << "no fixed steps and no sequence resumptions when game time stands still";
}

TEST_F(FrameOrder, AScriptDeepUnderSceneryIsReachedAndARemovedBranchIsNot) {
  tw->scenes.texts["branches"] = R"({"objects":[
    {"name":"Level","children":[
      {"name":"Trees","children":[{"name":"T1"},{"name":"T2"}]},
      {"name":"Road","children":[{"name":"Lamp","children":[{"name":"C","scripts":[{"type":"Recorder"}]}]}]},
      {"name":"D","scripts":[{"type":"Recorder"}]}]}]})";
  World& w = *tw->world;
  ASSERT_TRUE(w.openScene("branches"));
  tw->frames(1);
  calls.clear();
  w.find("Level/D")->remove();
  tw->frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"C.fixed", "D.fixed", "C.update", "D.update", "C.sequence",
                                             "D.sequence", "C.late", "D.late", "C.fixed", "C.update", "C.sequence",
                                             "C.late"}));
  calls.clear();
  // Hiding a branch silences C, two levels further down, and ends its sequence. Showing it again
  // does not repeat start, the one place that runs Tick.
  w.find("Level/Road")->hide();
  tw->frames(1);
  w.find("Level/Road")->show();
  tw->frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"C.fixed", "C.update", "C.late"})) << "shown again, without its ended run";
}

// Components are found by their built-in kind, a base kind, a game script's own class, or a
// type with no kind of its own.
TEST_F(FrameOrder, ComponentsAreFoundByKindAndByClass) {
  struct Other : Script {};
  struct Plain : Component {
    const std::string& typeName() const override {
      static const std::string name = "Plain";
      return name;
    }
  };
  Object& a = *tw->world->find("A");
  auto& image = a.addComponent(std::make_unique<Image>());
  auto& button = a.addComponent(std::make_unique<Button>());
  auto& other = a.addComponent(std::make_unique<Other>());
  auto& plain = a.addComponent(std::make_unique<Plain>());
  EXPECT_EQ(a.get<Plain>(), &plain);
  // The scene gave A its Recorder before the four components above were added, so it comes first
  // and is also the answer for Script.
  const Component* recorder = a.components().front().get();
  EXPECT_EQ(a.get<Widget>(), &image) << "the first widget";
  EXPECT_EQ(a.get<Button>(), &button);
  EXPECT_EQ(a.get<const Image>(), &image);
  EXPECT_EQ(a.get<Script>(), recorder);
  EXPECT_EQ(a.get<Recorder>(), recorder);
  EXPECT_EQ(a.get<Other>(), &other);
  EXPECT_EQ(a.getAll<Script>().size(), 2u);
  EXPECT_EQ(a.getAll<Widget>().size(), 2u);
  EXPECT_EQ(a.get<Sound>(), nullptr);
  EXPECT_EQ(a.get<Slider>(), nullptr);
  // B holds a Recorder, so a lookup that settled for the shared Script base would find something
  // here.
  EXPECT_EQ(tw->world->find("B")->get<Other>(), nullptr);
}

}  // namespace
}  // namespace kovel
