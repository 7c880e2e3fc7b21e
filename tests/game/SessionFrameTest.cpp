// The session's frame in its documented order, seen from the hooks its driver lends it, a
// script's calls and the trace: input and its actions first, then the pedals, the world, the
// host's services, the sound, and last the layout whose focus the next frame's keys meet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameSession.h"
#include "platform/TestWorld.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

std::vector<std::string>* gCalls = nullptr;

class Recorder : public Script {
 public:
  static constexpr const char* kTypeName = "Recorder";
  void update() override { gCalls->push_back("script update"); }
  void Pressed() { gCalls->push_back("script pressed"); }
};

// Records a press meeting it and lets it through to the widgets.
class PassingLayer : public ScreenLayer {
 public:
  bool pointerDown(long long, Vec2, const CanvasScale&) override {
    gCalls->push_back("layer down");
    return false;
  }
};

// 1280x720, so canvas and window pixels agree.
const char* kScene = R"({"objects": [
  {"name": "Logic", "scripts": [{"type": "Recorder"}]},
  {"name": "Ui", "canvas": {}, "children": [
    {"name": "Go", "button": {"rect": {"size": [200, 80]}, "onPress": {"target": "Logic", "call": "Recorder.Pressed"}}}]}]})";

struct SessionFrame : ::testing::Test {
  std::vector<std::string> calls;
  ScriptRegistry reg;
  HeadlessServices services;
  std::unique_ptr<test::InlineScenes> scenes;
  PassingLayer layer;
  std::unique_ptr<GameSession> session;

  void SetUp() override {
    gCalls = &calls;
    reg.add<Recorder>("Recorder").op("Pressed", &Recorder::Pressed);
    scenes = std::make_unique<test::InlineScenes>(reg);
    scenes->texts["t"] = kScene;
    SessionHost host;
    host.layers = {&layer};
    host.vehicle = [this](const DriveInput&) { calls.push_back("vehicle"); };
    host.afterWorld = [this](double) { calls.push_back("host services"); };
    host.audio = [this] { calls.push_back("audio"); };
    host.hostAction = [this](std::string_view a) { calls.push_back("host " + std::string(a)); };
    session = std::make_unique<GameSession>(services.services(), scenes.get(), "", std::move(host));
    session->world().setTrace([this](const std::string& line) { calls.push_back("trace " + test::traceEvent(line)); });
    session->setCanvas(1280, 720);
    ASSERT_TRUE(session->open("t", std::nullopt));
  }
  void TearDown() override {
    session.reset();
    gCalls = nullptr;
  }
};

TEST_F(SessionFrame, RunsInputActionsPedalsWorldServicesSoundThenTheLayout) {
  session->frame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"vehicle", "script update", "host services", "audio", "trace focus Ui/Go"}))
      << "the first layout puts the focus on the only button, after everything else";
  calls.clear();
  // A click on the button and F11, queued between frames as a window's events are.
  const Vec2 centre = session->screen().centreOf(session->world().find("Ui/Go")->id());
  session->push({PointerEvent::Down, kMousePointer, centre, {}});
  session->push({PointerEvent::Up, kMousePointer, centre, {}});
  session->pushButton(InputName{InputName::Key, "F11"}, true);
  EXPECT_TRUE(calls.empty()) << "nothing runs before the frame";
  session->frame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"layer down", "trace press Ui/Go", "script pressed", "host fullscreen",
                                             "trace action fullscreen", "vehicle", "script update", "host services",
                                             "audio"}));
}

TEST_F(SessionFrame, APressWaitingForAControlsPanelTriggersNothing) {
  session->frame(1.0 / 60);
  calls.clear();
  session->world().input().capturing = true;
  session->pushButton(InputName{InputName::Key, "Return"}, true);
  session->frame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"vehicle", "script update", "host services", "audio"}))
      << "Enter on the focused button pressed nothing";
  EXPECT_FALSE(session->world().input().pressed) << "the press was seen for one frame only";
}

}  // namespace
}  // namespace kovel
