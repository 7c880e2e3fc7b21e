// The main menu: start-up, exit confirmation, settings, control scheme, music volume, play,
// profile camera, about panel and links.
#include <gtest/gtest.h>

#include <set>

#include "FrontendWorld.h"
#include "frontend/GameLinks.h"
#include "frontend/MainMenuScreen.h"
#include "platform/Rendering.h"
#include "platform/Sound.h"

namespace kovel {
namespace {

using nlohmann::json;

// Builds a small main menu scene and checks how the menu script answers its buttons. The scene
// wires the script to its panels, camera, slider and music by object path, and the slider calls
// back into the script when its value changes. Tests open the scene, run a frame so the script's
// start-up happens, then call handlers and compare the trace lines, often in exact order. Adverts
// are also kept in a request list that take() does not clear, so the two banners of the start stay
// counted in it.
json menuScene() {
  auto hidden = [](const char* name) { return json{{"name", name}, {"shown", false}}; };
  return {{"objects",
           {{{"name", "Menu"},
             {"scripts",
              {{{"type", "Mainmenu1"},
                {"fields",
                 {{"ExitP", "ExitP"},
                  {"SettingP", "SettingP"},
                  {"BackP", "BackP"},
                  {"Loading", "Loading"},
                  {"anim_cam", "Cam"},
                  {"Jeep", "Jeep"},
                  {"AboutUsPanel", "About"},
                  {"Musicslider", "SettingP/Music"},
                  {"MenuMusic", "Music"}}}}}}},
            hidden("ExitP"),
            {{"name", "SettingP"},
             {"shown", false},
             {"children",
              {{{"name", "Music"},
                {"slider",
                 {{"min", 0}, {"max", 1}, {"value", 0.6}, {"onChange", {{"target", "Menu"}, {"call", "Mainmenu1.Musiccontrol"}}}}}}}}},
            {{"name", "BackP"}},
            hidden("Loading"),
            {{"name", "Cam"}, {"camera", json::object()}, {"animator", json::object()}},
            {{"name", "Jeep"}, {"shape", "car"}},
            hidden("About"),
            {{"name", "Music"},
             {"tag", "audio"},
             {"sound", {{"clip", "music_menu.ogg"}, {"volume", 0.6}, {"loop", true}, {"playOnStart", true}}},
             {"scripts", {{{"type", "DoNotDestroyMusic"}}}}}}}};
}

// Each test begins after the menu's first frame with an empty trace. Level selection is registered
// as well, because Play loads it.
struct MainMenu : ::testing::Test {
  test::FrontendWorld w;
  MainMenuScreen* menu = nullptr;
  void SetUp() override {
    w.add("Kovel level selection 1", {{"objects", {{{"name", "Levels"}}}}});
    ASSERT_TRUE(w.open("Kovel mainmenu 1", menuScene()));
    w.frames(1);
    menu = &w.script<MainMenuScreen>("Menu");
    w.take();
  }
  std::vector<AdOp>& ads() { return w.tw.services.ads.requests; }
  // Whether the bottom-left banner is up: the last show or hide of it decides.
  bool bottomBanner() {
    // Read from the newest request backwards, so the first match settles it: a show followed by a
    // hide gives false, and so does a list with neither.
    for (auto it = ads().rbegin(); it != ads().rend(); ++it) {
      if (*it == AdOp::ShowBottomLeftRect) return true;
      if (*it == AdOp::HideBottomLeft) return false;
    }
    return false;
  }
};

TEST(MainMenuStart, PutsTimeAndSoundBackAndShowsTheTopBanners) {
  test::FrontendWorld w;
  w.world().setTimeScale(0);  // as a paused drive leaves them
  w.world().setListenerVolume(0);
  ASSERT_TRUE(w.open("Kovel mainmenu 1", menuScene()));
  // Setting the two zeros and opening the scene may leave lines of their own; dropping them leaves
  // what the first frame does.
  w.take();
  w.frames(1);
  auto lines = w.take();
  std::vector<std::string> expected = {"timescale 1", "listener 1", "ad show-top-right", "ad show-top-left"};
  std::vector<std::string> got;
  // Other start-up lines are let through unchecked, but the order among these three kinds has to
  // match.
  for (auto& l : lines)
    if (l.rfind("timescale", 0) == 0 || l.rfind("listener", 0) == 0 || l.rfind("ad ", 0) == 0) got.push_back(l);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(w.world().timeScale(), 1);
  EXPECT_EQ(w.world().listenerVolume(), 1);
}

// op is the name a scene would call, and its case matters: "quit" opens the exit panel while
// "Quit" closes it.
struct PanelStep {
  const char* op;
  bool settings, exit, banner;  // after the step: panels shown, bottom-left banner up
};

TEST_F(MainMenu, TheBottomBannerIsUpExactlyWhileTheSettingsOrExitPanelIsOpen) {
  // The steps run on one menu, each from the state the last one left, so their order is part of
  // the test. "closettings" leaves the settings panel and its banner up; "settingfalse" is what
  // closes them.
  const std::vector<PanelStep> steps = {
      {"setting", true, false, true},       {"closettings", true, false, true},
      {"settingfalse", false, false, false}, {"quit", false, true, true},
      {"Quit", false, false, false},         {"setting", true, false, true},
      {"settingfalse", false, false, false},
  };
  for (const PanelStep& s : steps) {
    SCOPED_TRACE(s.op);
    menu->type()->op(s.op)->call(*menu, {});
    EXPECT_EQ(w.at("SettingP").shown(), s.settings);
    EXPECT_EQ(w.at("ExitP").shown(), s.exit);
    EXPECT_EQ(bottomBanner(), s.banner);
  }
  // Settings: the banner first, then the panel, both ways. Exit: the panel first, then the banner.
  std::vector<std::string> order;
  // Seven steps give twelve lines: six of them move one panel and one banner each, and
  // "closettings" adds nothing that passes this filter.
  for (auto& l : w.take())
    if (l.find("bottom-left") != std::string::npos || l.find(" SettingP") != std::string::npos ||
        l.find(" ExitP") != std::string::npos)
      order.push_back(l);
  const std::vector<std::string> expected = {
      "ad show-bottom-left", "show SettingP",       "ad hide-bottom-left", "hide SettingP",
      "show ExitP",          "ad show-bottom-left", "hide ExitP",          "ad hide-bottom-left",
      "ad show-bottom-left", "show SettingP",       "ad hide-bottom-left", "hide SettingP",
  };
  EXPECT_EQ(order, expected);
}

TEST_F(MainMenu, ClosettingsHidesBackPAndTouchesNoBanner) {
  menu->closeSettings();
  EXPECT_FALSE(w.at("BackP").shown());
  EXPECT_EQ(ads().size(), 2u);  // only the two of the start
}

TEST_F(MainMenu, ExitGameQuits) {
  menu->exitgame();
  EXPECT_TRUE(w.world().quitRequested());
  // The world's flag and the device call are separate results, and the device must be asked
  // exactly once.
  EXPECT_EQ(w.tw.services.device.quitCalls, 1);
}

// One button, with the number it stores, the scheme it sets and the trace line that scheme leaves.
struct SchemeCase {
  const char* op;
  int stored;
  ControlScheme scheme;
  const char* schemeLine;
};

class ControlSchemes : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(ControlSchemes, StoresTheGamesNumberThenSetsTheScheme) {
  const SchemeCase& c = GetParam();
  test::FrontendWorld w;
  ASSERT_TRUE(w.open("Kovel mainmenu 1", menuScene()));
  w.frames(1);
  w.take();
  // Starts from a scheme other than the expected one, so a handler that sets nothing cannot pass.
  w.world().setControlScheme(c.scheme == ControlScheme::Tilt ? ControlScheme::TouchButtons : ControlScheme::Tilt);
  w.take();
  auto& menu = w.script<MainMenuScreen>("Menu");
  menu.type()->op(c.op)->call(menu, {});
  // The fallback -1 is none of the stored numbers 0, 1 and 2, so a key that was never written
  // fails here.
  EXPECT_EQ(w.settings().getInt("MobileControl", -1), c.stored);
  EXPECT_EQ(w.world().controlScheme(), c.scheme);
  // The whole trace is compared: the setting is written first, then the scheme changes, and
  // nothing else happens.
  EXPECT_EQ(w.take(), (std::vector<std::string>{"setting MobileControl " + std::to_string(c.stored), c.schemeLine}));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ControlSchemes,
                         ::testing::Values(SchemeCase{"Touch", 0, ControlScheme::TouchButtons, "scheme touch"},
                                           SchemeCase{"Steering", 1, ControlScheme::SteeringWheel, "scheme wheel"},
                                           SchemeCase{"tilt", 2, ControlScheme::Tilt, "scheme tilt"}));

TEST_F(MainMenu, TheSliderAtAQuarterStoresItAndSetsTheMusicVolume) {
  w.at("SettingP").show();
  // Setting the value runs the slider's onChange, which reaches Musiccontrol in the menu script;
  // the stored setting and the new volume both come from that call.
  w.at("SettingP/Music").get<Slider>()->setValue(0.25f);
  EXPECT_FLOAT_EQ(w.settings().getFloat("MenuMusic"), 0.25f);
  EXPECT_FLOAT_EQ(w.at("Music").get<Sound>()->volume(), 0.25f);
  EXPECT_TRUE(w.saw("volume Music 0.25"));
}

TEST(MainMenuMusic, AStoredVolumeIsPutBackOnTheSliderAndTheMusicAtStart) {
  test::FrontendWorld w;
  // Stored before the menu opens and different from the 0.6 the scene gives slider and sound, so
  // 0.9 on both shows that the setting wins.
  w.settings().setFloat("MenuMusic", 0.9f);
  w.take();
  ASSERT_TRUE(w.open("Kovel mainmenu 1", menuScene()));
  w.frames(2);
  EXPECT_FLOAT_EQ(w.at("Music").get<Sound>()->volume(), 0.9f);
  EXPECT_FLOAT_EQ(w.at("SettingP/Music").get<Slider>()->value(), 0.9f);
  // A restored value must not be written back as if the player had moved the slider, so no line
  // may begin with "setting ".
  for (const std::string& line : w.take()) EXPECT_NE(line.rfind("setting ", 0), 0u) << "putting it back stores nothing: " << line;
}

TEST(MainMenuMusic, OpenedAgainTheSliderDrivesTheMusicThatPlaysOn) {
  test::FrontendWorld w;
  w.add("elsewhere", {{"objects", {{{"name", "Road"}}}}});
  ASSERT_TRUE(w.open("Kovel mainmenu 1", menuScene()));
  w.frames(1);
  // The music object outlives scene changes, so this pointer stays good through both loads below.
  Object* survivor = w.world().findWithTag("audio");
  w.world().loadScene("elsewhere");
  w.frames(1);
  w.world().loadScene("Kovel mainmenu 1");
  w.frames(2);  // the menu's own music object has gone
  // The reopened scene brings a second object tagged "audio". It has to be gone by now, leaving
  // the one that was already playing.
  ASSERT_EQ(w.world().findAllWithTag("audio"), std::vector<Object*>{survivor});
  w.at("SettingP").show();
  // The slider's scene is new, but the sound it moves must be the survivor's, not that of the
  // removed object the scene wired to the script.
  w.at("SettingP/Music").get<Slider>()->setValue(0.25f);
  EXPECT_FLOAT_EQ(survivor->get<Sound>()->volume(), 0.25f);
  EXPECT_TRUE(w.errors().empty());
}

TEST_F(MainMenu, PlayShowsLoadingAtOnceAndOpensLevelSelectionThreeSecondsLater) {
  menu->playgame();
  EXPECT_TRUE(w.at("Loading").shown());
  // Game time counts in microseconds; dividing by 1e6 gives the seconds that gameTimeOf is
  // compared with.
  double pressed = w.world().gameTime() / 1e6;
  w.seconds(2.95);
  EXPECT_FALSE(w.saw("load Kovel level selection 1"));
  // The first frame past 2.95 seconds has to bring the load, so the delay is neither shorter nor
  // longer than three seconds.
  w.frames(1);
  ASSERT_TRUE(w.saw("load Kovel level selection 1"));
  EXPECT_NEAR(w.gameTimeOf("load Kovel level selection 1") - pressed, 3.0, 0.051);
  EXPECT_TRUE(ads().size() == 2u) << "no advert on the way to level selection";
  w.frames(1);
  EXPECT_NE(w.world().find("Levels"), nullptr);
}

TEST_F(MainMenu, ProfileMovesTheCameraForwardAndBackfromprofileBack) {
  menu->Profile();
  EXPECT_FALSE(w.at("Jeep").shown());
  // The camera's two parameters change as a pair with opposite values, forward true with back
  // false and the reverse on return, and the Jeep is hidden for as long as the profile is open.
  EXPECT_EQ(w.take(), (std::vector<std::string>{"hide Jeep", "param Cam forward true", "param Cam back false"}));
  menu->Backfromprofile();
  EXPECT_TRUE(w.at("Jeep").shown());
  EXPECT_EQ(w.take(), (std::vector<std::string>{"show Jeep", "param Cam forward false", "param Cam back true"}));
}

TEST_F(MainMenu, TheAboutPanelAndItsBannersChangeOneFrameAfterThePress) {
  menu->AboutpnlBtn();
  // An empty trace straight after the call shows that the handler changes nothing itself; the next
  // frame does the work, panel first and then the banners, left before right.
  EXPECT_TRUE(w.take().empty());
  w.frames(1);
  EXPECT_EQ(w.take(), (std::vector<std::string>{"show About", "ad hide-top-left", "ad hide-top-right"}));
  menu->AboutpnlbackBtn();
  EXPECT_TRUE(w.take().empty());
  w.frames(1);
  EXPECT_EQ(w.take(), (std::vector<std::string>{"hide About", "ad show-top-left", "ad show-top-right"}));
}

TEST_F(MainMenu, EachLinkOpensItsOwnRowOfTheLinkTableWhateverTheButtonPasses) {
  const std::string pages = std::string(KOVEL_ASSETS_DIR) + "/pages";
  // Points the world at the same folder the expected addresses are built from, so the two lists
  // can be compared as whole strings.
  w.world().setPagesFolder(pages);
  // The passed texts are a wrong key, an empty string, a script address and another site. None of
  // them may reach the device, since each handler uses its own fixed key.
  menu->privacy("policy");
  menu->rateus("");
  menu->moregames("javascript:alert(1)");
  menu->AddsTruck("https://elsewhere.example/");
  std::vector<std::string> expected;
  // The keys stand in the order of the four calls above, because the links are compared as an
  // ordered list.
  for (const char* key : {"privacy-policy", "rate", "more-games", "truck"}) expected.push_back(gameLinkAddress(key, pages));
  EXPECT_EQ(w.tw.services.device.links, expected);
  EXPECT_TRUE(w.errors().empty());
}

}  // namespace
}  // namespace kovel
