// The order of a frame, recorded from the calls the scripts receive.
#include <gtest/gtest.h>

#include "platform/TestWorld.h"

namespace kovel {
namespace {

std::vector<std::string>* gCalls = nullptr;

class Recorder : public Script {
 public:
  static constexpr const char* kTypeName = "Recorder";
  void note(const std::string& s) { gCalls->push_back(object().name() + "." + s); }
  void awake() override { note("awake"); }
  void start() override {
    note("start");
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
    gCalls = &calls;
    reg.add<Recorder>("Recorder");
    tw = std::make_unique<test::TestWorld>(reg);
    tw->scenes.texts["next"] = R"({"objects":[{"name":"N","scripts":[{"type":"Recorder"}]}]})";
    ASSERT_TRUE(tw->open("first", R"({"objects":[
      {"name":"A","scripts":[{"type":"Recorder"}]},
      {"name":"B","scripts":[{"type":"Recorder"}]}]})"));
  }
  void TearDown() override { gCalls = nullptr; }
};

TEST_F(FrameOrder, StepsRunInTheDocumentedOrder) {
  EXPECT_EQ(calls, (std::vector<std::string>{"A.awake", "B.awake"})) << "awake at scene creation, before any start";
  calls.clear();
  tw->frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.start", "B.start", "A.fixed", "B.fixed", "A.update", "B.update",
                                             "A.late", "B.late"}));
  calls.clear();
  World& w = *tw->world;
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
  w.loadScene("next");
  EXPECT_NE(w.find("A"), nullptr);
  tw->frames(1);
  EXPECT_EQ(w.find("A"), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"N.awake", "N.start", "N.fixed", "N.update", "N.late"}));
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

}  // namespace
}  // namespace kovel
