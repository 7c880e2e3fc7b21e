// The player profile: the name on both labels, saving it, and edit() putting the stored gender,
// picture and flag on screen.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "FrontendWorld.h"
#include "frontend/PlayerData.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

using nlohmann::json;

// Builds the scene that PlayerData runs in: seven pictures P0 to P6 and eleven flags F0 to F10,
// with the last of each shown at the start. Each path is pushed in the same pass as its object, so
// position i in profileimg or profileflag is the object numbered i. The tests below read those
// numbers back, so names, paths and order have to change together.
json profileScene() {
  json pics = json::array(), flags = json::array(), picPaths = json::array(), flagPaths = json::array();
  for (int i = 0; i <= 6; ++i) {
    pics.push_back({{"name", "P" + std::to_string(i)}, {"shown", i == 6}});
    picPaths.push_back("Pics/P" + std::to_string(i));
  }
  for (int i = 0; i <= 10; ++i) {
    flags.push_back({{"name", "F" + std::to_string(i)}, {"shown", i == 10}});
    flagPaths.push_back("Flags/F" + std::to_string(i));
  }
  // Nested braces become a JSON object when each element is a pair starting with a string, and an
  // array otherwise, so dropping one level changes the shape of the scene. The empty texts are
  // spelled json::object() because bare braces would give null.
  return {{"objects",
           {{{"name", "Profile"},
             {"scripts",
              {{{"type", "PlayerData"},
                {"fields",
                 {{"ftick", "FTick"},
                  {"Mtick", "MTick"},
                  {"inputtext", "Input"},
                  {"loadname", "Name"},
                  {"editloadname", "EditName"},
                  {"profileimg", picPaths},
                  {"profileflag", flagPaths}}}}}}},
            {{"name", "FTick"}, {"shown", false}},
            {{"name", "MTick"}, {"shown", false}},
            {{"name", "Input"}, {"text", {{"editable", true}}}},
            {{"name", "Name"}, {"text", json::object()}},
            {{"name", "EditName"}, {"text", json::object()}},
            {{"name", "Pics"}, {"children", pics}},
            {{"name", "Flags"}, {"children", flags}}}}};
}

struct Profile : ::testing::Test {
  test::FrontendWorld w;
  PlayerData* profile = nullptr;
  // A failed ASSERT_TRUE returns from SetUp, so the script is looked up in an opened scene or not
  // at all, and gtest then skips the test body. The pointer is borrowed from the world.
  void SetUp() override {
    ASSERT_TRUE(w.open("menu", profileScene()));
    profile = &w.script<PlayerData>("Profile");
  }
  // Runs the first frame and throws away the lines it recorded, so that a later take() holds what
  // the test itself caused.
  void start() {
    w.frames(1);
    w.take();
  }
  std::string label(const char* path) { return w.at(path).get<Text>()->text(); }
  // Returns, in ascending order, the numbers below n of the children whose own flag is on. The
  // first letter of the parent picks the prefix: "Pics" with 7 looks at Pics/P0 to Pics/P6, and
  // gives {6} in the untouched scene.
  std::vector<int> shownOf(const char* parent, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
      if (w.at(std::string(parent) + "/" + (parent[0] == 'P' ? "P" : "F") + std::to_string(i)).shownSelf())
        out.push_back(i);
    return out;
  }
  // What edit() changed among pictures and flags.
  std::vector<std::string> pictureAndFlagLines(const std::vector<std::string>& lines) {
    // Lines about the gender ticks or the log are left out, so a test can ask for no picture or
    // flag change while edit() moves a tick. The leading space ties the match to the start of a
    // path.
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.find(" Pics/") != std::string::npos || l.find(" Flags/") != std::string::npos) out.push_back(l);
    return out;
  }
};

TEST_F(Profile, WithNothingStoredBothLabelsSayPlayerNameAndEditTicksMale) {
  start();
  EXPECT_EQ(label("Name"), "Player Name");
  EXPECT_EQ(label("EditName"), "Player Name");
  EXPECT_EQ(profile->nameofplayer, "Player Name");
  profile->edit();
  EXPECT_TRUE(w.at("MTick").shown());
  EXPECT_FALSE(w.at("FTick").shown());
  EXPECT_TRUE(pictureAndFlagLines(w.take()).empty());
  EXPECT_FALSE(w.saw("log Durvan"));
}

TEST_F(Profile, ASavedNameShowsOnBothLabelsFromTheNextFrameEvenWhenEmpty) {
  start();
  for (const char* typed : {"Sam", "  two  words ", ""}) {
    SCOPED_TRACE(typed);
    w.at("Input").get<Text>()->setText(typed);
    profile->SetProfile();
    // The fallback "?" tells a stored empty name from a missing one, which matters for the last,
    // empty case.
    EXPECT_EQ(w.settings().getString("name", "?"), typed);
    EXPECT_EQ(profile->savename, typed);
    w.frames(1);
    EXPECT_EQ(label("Name"), typed);
    EXPECT_EQ(label("EditName"), typed);
  }
}

TEST_F(Profile, ANameIsCutToWhatTheBoxesShowCountedInCharacters) {
  start();
  // The limit is sixteen characters as a reader sees them. "Zoë Łukasz Ñandú" is 3 + 1 + 6 + 1 + 5
  // = 16, so the space and "Öz" after it go. In the row of combining accents, Z and fifteen
  // accented letters make sixteen, and the last pair is dropped whole.
  struct Case {
    std::string typed, kept;
  } cases[] = {
      {std::string(10000, 'x'), std::string(16, 'x')},
      {"Zoë Łukasz Ñandú Öz", "Zoë Łukasz Ñandú"},  // sixteen characters, more bytes
      {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", "ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ"},      // exactly sixteen, 32 bytes: kept whole
      // Characters as a person counts them: one each, never split.
      {std::string(15, 'x') + "👍🏽z", std::string(15, 'x') + "👍🏽"},          // a skin tone
      {std::string(15, 'x') + "👨‍👩‍👧z", std::string(15, 'x') + "👨‍👩‍👧"},  // joined by ZWJ
      {std::string(15, 'x') + "🇯🇵🇧🇷", std::string(15, 'x') + "🇯🇵"},        // flags in pairs
      {std::string(15, 'x') + "❤️z", std::string(15, 'x') + "❤️"},            // a variation selector
      {"Ze\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
       "Ze\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"},  // marks
      {"Sam\tO\nNeil\x7f\xc2\x85\xff", "SamONeil"},  // control characters and a stray byte dropped
  };
  for (const Case& c : cases) {
    w.at("Input").get<Text>()->setText(c.typed);
    profile->SetProfile();
    EXPECT_EQ(w.settings().getString("name", "?"), c.kept);
    w.frames(1);
    EXPECT_EQ(label("Name"), c.kept);
  }
  // A long name stored by an older build or a hand edit shows cut too.
  w.settings().setString("name", std::string(500, 'y'));
  // SetProfile() is not called here, so the cut from 500 to 16 has to happen when the label is
  // filled from the store, not just on saving.
  w.frames(1);
  EXPECT_EQ(label("EditName"), std::string(16, 'y'));
}

TEST_F(Profile, AStoredFemaleChoiceWinsWhateverMaleHolds) {
  start();
  for (int male : {0, 1, 7}) {
    SCOPED_TRACE(male);
    w.settings().setInt("male", male);
    w.settings().setInt("fmale", 1);
    // Puts the wrong tick on screen first, so edit() has to hide it and not merely leave it
    // hidden.
    w.at("MTick").show();
    profile->edit();
    EXPECT_TRUE(w.at("FTick").shown());
    EXPECT_FALSE(w.at("MTick").shown());
  }
}

TEST_F(Profile, TheGenderButtonsStoreWhatEditReadsAndMoveTheTick) {
  start();
  profile->setfemale();
  EXPECT_EQ(w.settings().getInt("fmale"), 1);
  EXPECT_TRUE(w.at("FTick").shown());
  EXPECT_FALSE(w.at("MTick").shown());
  profile->setmale();
  // The fallback -1 separates a stored 0 from a missing key. Choosing male stores 0 under both
  // keys, so it is fmale going back to 0 that undoes an earlier female choice.
  EXPECT_EQ(w.settings().getInt("male", -1), 0);
  EXPECT_EQ(w.settings().getInt("fmale", -1), 0);
  EXPECT_TRUE(w.at("MTick").shown());
  EXPECT_FALSE(w.at("FTick").shown());
  // And edit() agrees with what the buttons stored.
  profile->setfemale();
  w.at("MTick").show();
  profile->edit();
  EXPECT_TRUE(w.at("FTick").shown());
  EXPECT_FALSE(w.at("MTick").shown());
}

class ProfilePicture : public Profile, public ::testing::WithParamInterface<int> {};

TEST_P(ProfilePicture, ChoosingShowsThePictureWithItsFrameAtOnceAndEditKeepsIt) {
  int k = GetParam();
  start();
  // Stored names count from 1 and pictures from 0: k = 3 stores "image4" and shows P3. P6, the
  // frame, stays on beside it, hence {3, 6}.
  profile->setprofilepic("image" + std::to_string(k + 1));
  // The parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(shownOf("Pics", 7), (std::vector<int>{k, 6})) << "in the preview before Save";
  // Drops the lines from choosing, so the count below covers edit() alone.
  w.take();
  profile->edit();
  EXPECT_EQ(shownOf("Pics", 7), (std::vector<int>{k, 6}));
  auto lines = w.take();
  // Just the first picture, "image1", makes edit() log this line, and once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "log Durvan"), k == 0 ? 1 : 0);
  if (k == 0) {
    // The line comes first, before any picture changes.
    auto durvan = std::find(lines.begin(), lines.end(), "log Durvan");
    auto firstPicture = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.find(" Pics/") != std::string::npos; });
    EXPECT_LT(durvan, firstPicture);
  }
}

// Range leaves out its end, giving 0 to 5; 6 is the frame and cannot be chosen.
INSTANTIATE_TEST_SUITE_P(SixPictures, ProfilePicture, ::testing::Range(0, 6));

struct FlagCase {
  const char* stored;
  int shown;
};

class ProfileFlag : public Profile, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ProfileFlag, ChoosingShowsTheFlagAtOnceHidingEveryOtherAndEditKeepsIt) {
  start();
  profile->setFlagName(GetParam().stored);
  // Unlike the picture's frame, F10 goes off once a flag is chosen, so the list holds one number.
  EXPECT_EQ(shownOf("Flags", 11), std::vector<int>{GetParam().shown}) << "in the preview before Save";
  profile->edit();
  EXPECT_EQ(shownOf("Flags", 11), std::vector<int>{GetParam().shown});
}

// The strings are exact keys, "indonasia" and "rusia" included; the usual spellings are refused in
// the next test. Each number is the flag's position in profileflag.
INSTANTIATE_TEST_SUITE_P(TenFlags, ProfileFlag,
                         ::testing::Values(FlagCase{"brazil", 0}, FlagCase{"india", 1}, FlagCase{"indonasia", 2},
                                           FlagCase{"japan", 3}, FlagCase{"morocco", 4}, FlagCase{"pakistan", 5},
                                           FlagCase{"rusia", 6}, FlagCase{"southafrica", 7}, FlagCase{"turkey", 8},
                                           FlagCase{"USA", 9}));

TEST_F(Profile, APictureOrFlagNotInTheTablesChangesNothing) {
  start();
  for (const char* flag : {"usa", "Brazil", "INDIA", "indonesia", "russia", "USA ", ""}) {
    SCOPED_TRACE(flag);
    profile->setFlagName(flag);
    // Two kinds of bad picture name share the loop: wrong case beside the non-empty flags, and
    // "image7", one past the last picture, beside the empty one.
    profile->setprofilepic(flag[0] ? "Image1" : "image7");
    w.take();
    profile->edit();
    EXPECT_TRUE(pictureAndFlagLines(w.take()).empty());
    // The scene's opening state, F10 and P6 alone, must survive every pass, since nothing resets
    // it between them.
    EXPECT_EQ(shownOf("Flags", 11), std::vector<int>{10});
    EXPECT_EQ(shownOf("Pics", 7), std::vector<int>{6});
  }
}

}  // namespace
}  // namespace kovel
