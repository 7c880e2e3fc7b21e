// The menu's panel switches: hide, show, one call, then the next switch.
#include <gtest/gtest.h>

#include "FrontendWorld.h"
#include "frontend/PanelSwitch.h"

namespace kovel {
namespace {

using nlohmann::json;

// Builds a small menu with two chained switches and checks what one press does to it. The scene
// puts a Mainmenu1 script on Menu and hands the two field sets to First and Second; the tests
// press First. Main starts shown and Panel hidden, so a hide or a show is a visible change. A
// frame runs before the press to get start-up out of the way.
json switchScene(json first, json second) {
  return {{"objects",
           {{{"name", "Menu"},
             {"scripts",
              {{{"type", "Mainmenu1"}, {"fields", {{"Jeep", "Jeep"}, {"anim_cam", "Cam"}, {"AboutUsPanel", "About"}}}}}}},
            {{"name", "Jeep"}},
            {{"name", "Cam"}, {"animator", json::object()}},
            {{"name", "About"}, {"shown", false}},
            {{"name", "Main"}},
            {{"name", "Panel"}, {"shown", false}},
            {{"name", "First"}, {"scripts", {{{"type", "PanelSwitch"}, {"fields", first}}}}},
            {{"name", "Second"}, {"scripts", {{{"type", "PanelSwitch"}, {"fields", second}}}}}}}};
}

TEST(PanelSwitch, HidesShowsCallsThenPressesTheNext) {
  test::FrontendWorld w;
  ASSERT_TRUE(w.open("menu", switchScene({{"hide", {"Main"}}, {"show", {"Panel"}}, {"target", "Menu"},
                                          {"call", "Mainmenu1.Profile"}, {"then", "Second"}},
                                         {{"target", "Menu"}, {"call", "Mainmenu1.AboutpnlBtn"}})));
  w.frames(1);
  w.take();
  w.script<PanelSwitch>("First").Press();
  // The whole list is compared, so a missing, extra or swapped line fails: the hide comes before
  // the show, and the lines of the calls after both. About is not in it yet, since it appears
  // during the next frame.
  EXPECT_EQ(w.take(), (std::vector<std::string>{"hide Main", "show Panel", "hide Jeep", "param Cam forward true",
                                                "param Cam back false"}));
  w.frames(1);  // the second call started a sequence on the menu's script
  EXPECT_TRUE(w.at("About").shown());
  EXPECT_TRUE(w.errors().empty());
}

struct BadCall {
  const char* call;
  const char* error;
};

class PanelSwitchFault : public ::testing::TestWithParam<BadCall> {};

TEST_P(PanelSwitchFault, AWrongCallIsOneErrorLineAfterThePanelsHaveChanged) {
  test::FrontendWorld w;
  ASSERT_TRUE(w.open("menu", switchScene({{"show", {"Panel"}}, {"target", "Menu"}, {"call", GetParam().call}},
                                         json::object())));
  w.frames(1);
  auto& s = w.script<PanelSwitch>("First");
  w.world().guarded(s, [&] { s.Press(); });
  EXPECT_TRUE(w.at("Panel").shown());
  // ASSERT ends the test here on an empty list, because the next line reads element 0.
  ASSERT_EQ(w.errors().size(), 1u);
  EXPECT_NE(w.errors()[0].find(GetParam().error), std::string::npos) << w.errors()[0];
}

// Menu carries a Mainmenu1 and no PlayerData, so the third case fails on the script, the first two
// on the operation, and the last on naming no operation at all.
INSTANTIATE_TEST_SUITE_P(Calls, PanelSwitchFault,
                         ::testing::Values(BadCall{"Mainmenu1.Nothing", "is not an operation without argument"},
                                           BadCall{"Mainmenu1.privacy", "is not an operation without argument"},
                                           BadCall{"PlayerData.edit", "has no script PlayerData"},
                                           BadCall{"Mainmenu1", "is not an operation"}));

TEST(PanelSwitch, AChainThatLoopsBackIsRefused) {
  test::FrontendWorld w;
  ASSERT_TRUE(w.open("menu", switchScene({{"then", "Second"}}, {{"then", "First"}})));
  w.frames(1);
  auto& s = w.script<PanelSwitch>("First");
  w.world().guarded(s, [&] { s.Press(); });
  ASSERT_EQ(w.errors().size(), 1u);
  EXPECT_NE(w.errors()[0].find("leads back to itself"), std::string::npos);
  // It works again after the refusal.
  w.world().guarded(s, [&] { s.Press(); });
  // The errors add up across presses, so a second press that stayed silent would leave the count
  // at 1.
  EXPECT_EQ(w.errors().size(), 2u);
}

}  // namespace
}  // namespace kovel
