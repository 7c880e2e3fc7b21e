#pragma once
// What choosing a flag in the profile offers: its country's language, speed units and side of the
// road, where they differ from what the player has now. The flag applies none of them by itself:
// the profile asks once, Yes takes them all, and No keeps every current choice as it stands.
#include <string>
#include <vector>

namespace kovel {

class Settings;

struct CountryOffer {
  std::string flag;      // as the profile stores it
  std::string language;  // the country's: a code of kLanguages
  bool mph = false;      // its roads are signed in miles an hour
  bool left = false;     // it drives on the left
  // What differs from the stored choices.
  bool newLanguage = false, newUnits = false, newSide = false;
  bool any() const { return newLanguage || newUnits || newSide; }
};

// The offer of `flag` against the stored choices: empty for a flag the profile does not offer.
CountryOffer countryOffer(const Settings& settings, const std::string& flag);
// The question's English words for the flag's country ("Use Japan's settings?"), "" for none.
const char* questionFor(const std::string& flag);
// One line for each thing the offer changes, in the language `code`: the language in its own
// name, the side, the units ("Language: 日本語", "Drive on the left", "Speed: km/h").
std::vector<std::string> offerLines(const CountryOffer& offer, const std::string& code);

// The flag stored with nothing else changing: the side the player drives on stays, stored
// explicitly where the new flag would otherwise decide another; where it gives the same side the
// stored one is cleared, so the side follows the flag again.
void storeFlagKeepingChoices(Settings& settings, const std::string& flag);
// Yes: the country's language and units stored, and the side left to the flag (the country's).
void acceptCountryOffer(Settings& settings, const CountryOffer& offer);

}  // namespace kovel
