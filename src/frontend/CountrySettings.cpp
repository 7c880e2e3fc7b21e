/*
 * Works out what a chosen flag would change in the stored settings and applies the player's
 * answer. countryOffer() compares the country's defaults with the stored language, units and side,
 * and offerLines() words the differences. storeFlagKeepingChoices() writes the flag while holding
 * the side steady; acceptCountryOffer() writes the country's choices.
 */
#include "frontend/CountrySettings.h"

#include <array>

#include "platform/Language.h"
#include "platform/RoadSide.h"
#include "platform/Settings.h"

namespace kovel {

namespace {
struct Question {
  const char* flag;
  const char* words;
};
// The stored flag names, spelt as the game has always stored them. A whole question for each
// country: languages put a country's name into a sentence each in its own way.
constexpr std::array<Question, 10> kQuestions = {{
    {"brazil", N_("Use Brazil's settings?")},
    {"india", N_("Use India's settings?")},
    {"indonasia", N_("Use Indonesia's settings?")},
    {"japan", N_("Use Japan's settings?")},
    {"morocco", N_("Use Morocco's settings?")},
    {"pakistan", N_("Use Pakistan's settings?")},
    {"rusia", N_("Use Russia's settings?")},
    {"southafrica", N_("Use South Africa's settings?")},
    {"turkey", N_("Use Turkey's settings?")},
    {"USA", N_("Use the USA's settings?")},
}};
}  // namespace

const char* questionFor(const std::string& flag) {
  for (const Question& q : kQuestions)
    if (flag == q.flag) return q.words;
  return "";
}

CountryOffer countryOffer(const Settings& settings, const std::string& flag) {
  CountryOffer offer;
  offer.flag = flag;
  // A flag with no question gets an offer with an empty language and nothing new, which
  // acceptCountryOffer() recognises and ignores.
  if (!*questionFor(flag)) return offer;
  const std::string language = storedLanguage(settings);
  CountryDefaults d = countryDefaults(flag, language);
  offer.language = d.language;
  offer.mph = d.mph;
  offer.left = flagDrivesOnLeft(flag);
  offer.newLanguage = d.language != language;
  // A stored SpeedUnits of 1 means mph; any other value counts as km/h.
  offer.newUnits = d.mph != (settings.getInt("SpeedUnits") == 1);
  offer.newSide = offer.left != drivesOnLeft(settings);
  return offer;
}

std::vector<std::string> offerLines(const CountryOffer& offer, const std::string& code) {
  std::vector<std::string> lines;
  if (offer.newLanguage) lines.push_back(fillIn(translate(code, "Language: {}"), languageOf(offer.language).native));
  if (offer.newSide) lines.push_back(translate(code, offer.left ? N_("Drive on the left") : N_("Drive on the right")));
  if (offer.newUnits) lines.push_back(fillIn(translate(code, "Speed: {}"), translate(code, offer.mph ? "mph" : "km/h")));
  return lines;
}

void storeFlagKeepingChoices(Settings& settings, const std::string& flag) {
  // Read before the flag is stored, because the side can follow the flag. If the player drives on
  // the left and the new flag says right, left is stored explicitly; if the new flag also says
  // left, a stored side is removed.
  const bool left = drivesOnLeft(settings);
  settings.setString("flagname", flag);
  if (flagDrivesOnLeft(flag) != left) setDrivesOnLeft(settings, left);
  else if (settings.has(kDriveOnLeftKey)) settings.remove(kDriveOnLeftKey);
}

void acceptCountryOffer(Settings& settings, const CountryOffer& offer) {
  if (offer.language.empty()) return;
  settings.setString("Language", offer.language);
  settings.setInt("SpeedUnits", offer.mph ? 1 : 0);
  // With no stored side, the flag in the settings decides. The flag itself is not written here.
  if (settings.has(kDriveOnLeftKey)) settings.remove(kDriveOnLeftKey);
}

}  // namespace kovel
