// What a flag chosen in the profile offers, and what the answers store: only what differs from
// the player's choices is offered, storing the flag alone keeps the side the player drives on,
// and Yes gives the country's language, units and side.
#include <gtest/gtest.h>

#include <string>

#include "frontend/CountrySettings.h"
#include "platform/Language.h"
#include "platform/RoadSide.h"
#include "platform/Settings.h"

namespace kovel {
namespace {

TEST(CountrySettings, AFlagOffersWhatDiffersItsFlagAloneKeepsTheSideAndYesTakesTheCountrys) {
  struct Case {
    const char* storedFlag;
    int storedSide;  // DriveOnLeft, -1 absent
    const char* language;
    int mph;
    const char* flag;
    bool newLanguage, newSide, newUnits;
    int sideKept;  // DriveOnLeft once the flag alone is stored, -1 absent
  } cases[] = {
      {"", -1, "en", 0, "japan", true, true, false, 0},           // the right kept against Japan's flag
      {"india", -1, "hi", 0, "USA", true, true, true, 1},          // the left India's flag gave, kept
      {"brazil", 1, "pt_BR", 0, "india", true, false, false, -1},  // the same side: the flag decides again
      {"india", 0, "hi", 0, "japan", true, true, false, 0},        // the right the player chose, kept
      {"japan", -1, "ja", 0, "japan", false, false, false, -1},    // nothing differs
      {"", -1, "fr", 0, "morocco", false, false, false, -1},       // a French reader in Morocco
      {"USA", -1, "en", 1, "atlantis", false, false, false, -1},   // no flag the profile offers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.storedFlag) + " -> " + c.flag);
    MemorySettings s;
    s.setString("flagname", c.storedFlag);
    if (c.storedSide >= 0) s.setInt(kDriveOnLeftKey, c.storedSide);
    s.setString("Language", c.language);
    s.setInt("SpeedUnits", c.mph);
    const bool left = drivesOnLeft(s);

    CountryOffer offer = countryOffer(s, c.flag);
    EXPECT_EQ(offer.newLanguage, c.newLanguage);
    EXPECT_EQ(offer.newSide, c.newSide);
    EXPECT_EQ(offer.newUnits, c.newUnits);
    EXPECT_EQ(offerLines(offer, "en").size(), std::size_t(c.newLanguage + c.newSide + c.newUnits));

    storeFlagKeepingChoices(s, c.flag);  // No
    EXPECT_EQ(s.getString("flagname"), c.flag);
    EXPECT_EQ(s.getInt(kDriveOnLeftKey, -1), c.sideKept);
    EXPECT_EQ(drivesOnLeft(s), left) << "the side the player drives on, kept";
    EXPECT_EQ(storedLanguage(s), c.language);
    EXPECT_EQ(s.getInt("SpeedUnits"), c.mph);

    if (!offer.any()) continue;
    acceptCountryOffer(s, offer);  // Yes
    EXPECT_EQ(storedLanguage(s), countryDefaults(c.flag, c.language).language);
    EXPECT_EQ(s.getInt("SpeedUnits"), std::string(c.flag) == "USA");
    EXPECT_FALSE(s.has(kDriveOnLeftKey));
    EXPECT_EQ(drivesOnLeft(s), flagDrivesOnLeft(c.flag));
  }
}

TEST(CountrySettings, TheLinesSayWhatChangesInThePlayersLanguage) {
  MemorySettings s;
  s.setString("Language", "en");
  CountryOffer usa = countryOffer(s, "USA");
  EXPECT_EQ(offerLines(usa, "en"), std::vector<std::string>{"Speed: mph"});
  s.setString("flagname", "japan");
  s.setString("Language", "ja");
  usa = countryOffer(s, "USA");
  EXPECT_EQ(offerLines(usa, "en"), (std::vector<std::string>{"Language: English", "Drive on the right", "Speed: mph"}));
  EXPECT_STREQ(questionFor("USA"), "Use the USA's settings?");
  EXPECT_STREQ(questionFor("usa"), "");
}

}  // namespace
}  // namespace kovel
