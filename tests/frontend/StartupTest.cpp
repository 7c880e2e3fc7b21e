// The splash screen, the music keeper and the analytics start-up.
#include <gtest/gtest.h>

#include "FrontendWorld.h"
#include "platform/Sound.h"

namespace kovel {
namespace {

using nlohmann::json;

// Runs the start-up scripts in small scenes and checks when the splash asks for the menu, how many
// music objects outlive scene loads, and what the analytics check reports. Scenes are plain JSON
// put together by the helpers, and results are read from recorded lines, object counts and the
// analytics events. Scenes that a test will load later are added by name first, while open()
// starts the one it is given.
json splashScene() {
  return {{"objects", {{{"name", "Splash"}, {"scripts", {{{"type", "Splash1"}}}}}}}};
}

// ---- splash ----

class SplashTiming : public ::testing::TestWithParam<double> {};

TEST_P(SplashTiming, LoadsTheMainMenuTwoSecondsOfGameTimeAfterItStarts) {
  test::FrontendWorld w;
  // Set before the scene opens, so the whole wait runs at this scale. At 0.5 the two game seconds
  // take 2.0 / 0.5 = 4 real ones.
  w.world().setTimeScale(GetParam());
  ASSERT_TRUE(w.open("splash", splashScene()));
  w.frames(1);
  EXPECT_TRUE(w.saw("log Splash"));
  double started = w.gameTimeOf("log Splash");

  // Just before the two seconds are up nothing is requested; the frame that crosses them asks.
  double realSeconds = 2.0 / GetParam();
  // Stops 0.05 real seconds short, which is one default frame, so the single frame that follows is
  // the one that reaches the two seconds.
  w.seconds(realSeconds - 0.05);
  EXPECT_FALSE(w.saw("load Kovel mainmenu 1"));
  w.frames(1);
  ASSERT_TRUE(w.saw("load Kovel mainmenu 1"));
  EXPECT_NEAR(w.gameTimeOf("load Kovel mainmenu 1") - started, 2.0, 1e-6);
  EXPECT_EQ(w.count("load Kovel mainmenu 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SplashTiming, ::testing::Values(1.0, 0.5));

// ---- music keeper ----

json musicObject(bool shown = true) {
  return {{"name", "Music"},
          {"tag", "audio"},
          {"shown", shown},
          {"sound", {{"clip", "music_menu.ogg"}, {"loop", true}, {"playOnStart", true}, {"streamed", true}}},
          {"scripts", {{{"type", "DoNotDestroyMusic"}}}}};
}
json sceneWith(std::vector<json> objects) {
  json s = {{"objects", json::array()}};
  for (auto& o : objects) s["objects"].push_back(o);
  return s;
}
// These objects carry no "audio" tag, so music() counts none of them after a load.
json plainScene(const std::string& name) { return sceneWith({{{"name", name}}}); }

struct MusicKeeper : ::testing::Test {
  test::FrontendWorld w;
  void SetUp() override {
    w.add("menu", plainScene("Menu"));
    w.add("select", plainScene("Buttons"));
    w.add("drive", plainScene("Road"));
    w.add("other", plainScene("Other"));
  }
  void load(const std::string& scene) {
    w.world().loadScene(scene);
    w.frames(1);
  }
  // The search by tag passes over hidden objects, which the hidden-survivor test relies on.
  std::vector<Object*> music() { return w.world().findAllWithTag("audio"); }
};

TEST_F(MusicKeeper, OneMusicObjectLastsThroughFourLoadsAndAReturnToItsOwnScene) {
  ASSERT_TRUE(w.open("splash", sceneWith({musicObject()})));
  w.frames(1);
  ASSERT_EQ(music().size(), 1u);
  // The address is kept to compare after each load: a count of one alone would not tell the
  // survivor from a replacement.
  Object* survivor = music()[0];
  Sound* sound = survivor->get<Sound>();
  EXPECT_TRUE(sound->playing());

  for (const char* scene : {"menu", "select", "drive", "other"}) {
    SCOPED_TRACE(scene);
    load(scene);
    ASSERT_EQ(music().size(), 1u);
    EXPECT_EQ(music()[0], survivor);
  }

  // Back in the scene that holds a music object: the newcomer leaves at the end of its first
  // frame, unplayed, and the survivor plays on without a restart.
  w.world().loadScene("splash");
  w.frames(1);
  EXPECT_TRUE(w.saw("remove Music"));
  ASSERT_EQ(music().size(), 1u);
  EXPECT_EQ(music()[0], survivor);
  EXPECT_TRUE(sound->playing());
  w.frames(3);
  EXPECT_EQ(music().size(), 1u);
  // One play line over the whole run means that the newcomer made no sound and the survivor was
  // not started again, even though both have playOnStart.
  EXPECT_EQ(w.count("play Music"), 1);
  EXPECT_EQ(w.count("stop Music"), 0);
  EXPECT_EQ(w.count("remove Music"), 1);
}

TEST_F(MusicKeeper, AHiddenSurvivorIsNotCountedSoTheNewcomerStaysToo) {
  ASSERT_TRUE(w.open("splash", sceneWith({musicObject()})));
  w.frames(1);
  Object* first = music()[0];
  first->hide();
  load("splash");
  w.frames(1);
  EXPECT_FALSE(w.saw("remove Music"));
  // Both objects are kept across loads, the hidden one included, though the tag search below finds
  // just one.
  EXPECT_EQ(w.world().keptObjects().size(), 2u);
  ASSERT_EQ(music().size(), 1u);  // only the newcomer is shown
  EXPECT_NE(music()[0], first);
}

// Here both keepers start in the same frame with no earlier survivor. Which of them stays is left
// open; the load afterwards checks that the one left is still kept.
TEST_F(MusicKeeper, TwoMusicObjectsInOneSceneLeaveExactlyOne) {
  json second = musicObject();
  second["name"] = "Music2";
  ASSERT_TRUE(w.open("splash", sceneWith({musicObject(), second})));
  w.frames(1);
  EXPECT_EQ(music().size(), 1u);
  load("menu");
  EXPECT_EQ(music().size(), 1u);
}

// ---- analytics start-up ----

struct AnalyticsCase {
  DependencyStatus status;
  // Events expected to be sent, in order; empty when the check fails, since a failed check must
  // send nothing.
  std::vector<std::string> events;
  const char* line;  // the one log or error line it writes
};

class AnalyticsStart : public ::testing::TestWithParam<AnalyticsCase> {};

TEST_P(AnalyticsStart, ReportsTheCheckAndLeavesTheGameRunning) {
  const AnalyticsCase& c = GetParam();
  test::FrontendWorld w;
  // The name has to be exactly the one the splash asks for, or the last check would not find Menu.
  w.add("Kovel mainmenu 1", plainScene("Menu"));
  // Forced before open(), because the check begins when the scene's scripts start.
  w.tw.services.analytics.forceStatus(c.status);
  json scene = splashScene();
  scene["objects"].push_back({{"name", "Analytics"}, {"scripts", {{{"type", "AnalyticsStartup"}}}}});
  ASSERT_TRUE(w.open("splash", scene));
  w.frames(1);
  // Joining also makes sure the events and lines are complete before they are read below.
  w.tw.services.analytics.join();  // the completion ran on the worker thread

  EXPECT_EQ(w.tw.services.analytics.events(), c.events);
  EXPECT_TRUE(w.saw(c.line));
  // Looks for the line of the opposite outcome, so a run that reported both success and failure
  // would not pass.
  EXPECT_FALSE(w.saw(c.status == DependencyStatus::Available ? std::string("error") : "log Dependicies Found"));
  EXPECT_EQ(w.errors().size(), c.status == DependencyStatus::Available ? 0u : 1u);

  // Either way the splash goes on to the menu.
  w.seconds(2.1);
  // 2.1 seconds is just past the splash's two, so Menu is there even when the analytics check
  // failed.
  EXPECT_NE(w.world().find("Menu"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, AnalyticsStart,
    ::testing::Values(
        AnalyticsCase{DependencyStatus::Available, {"Game_Started"}, "log Dependicies Found"},
        AnalyticsCase{DependencyStatus::UnavailableMissing, {},
                      "error Could not resolve all analytics dependencies: UnavailableMissing"},
        AnalyticsCase{DependencyStatus::UnavailablePermission, {},
                      "error Could not resolve all analytics dependencies: UnavailablePermission"}));

}  // namespace
}  // namespace kovel
