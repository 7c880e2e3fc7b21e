// A language whose font is not installed (Japanese without the recommended CJK font): spoken in
// English, its stored choice kept for when the font comes, and stepped past in the settings.
#include <gtest/gtest.h>

#include "platform/Language.h"
#include "platform/Settings.h"

namespace kovel {
namespace {

struct MissingJapanese : testing::Test {
  void SetUp() override { setWritingMissing(Writing::Japanese, true); }
  void TearDown() override { setWritingMissing(Writing::Japanese, false); }
  MemorySettings settings;
};

TEST_F(MissingJapanese, TheGameSpeaksEnglishAndKeepsTheChoice) {
  settings.setString("Language", "ja");
  EXPECT_EQ(storedLanguage(settings), "en");
  EXPECT_EQ(tr(settings, "Play"), "Play");
  EXPECT_EQ(settings.getString("Language"), "ja") << "the choice comes back with the font";
  setWritingMissing(Writing::Japanese, false);
  EXPECT_EQ(storedLanguage(settings), "ja");
  EXPECT_FALSE(writingMissing(Writing::Japanese));
}

TEST_F(MissingJapanese, SteppingGoesPastJapaneseAndOtherWritingsStay) {
  settings.setString("Language", "id");  // Japanese comes next in the settings' order
  stepLanguage(settings);
  EXPECT_EQ(settings.getString("Language"), "ar");
  settings.setString("Language", "hi");
  EXPECT_EQ(storedLanguage(settings), "hi");
}

}  // namespace
}  // namespace kovel
