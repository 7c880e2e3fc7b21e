#include "frontend/PlayerData.h"

#include <array>

#include "platform/Language.h"
#include "platform/TypedText.h"
#include "platform/World.h"

namespace kovel {

namespace {
// Stored "pic" value -> entry of profileimg; entry 6 goes with every one of them.
constexpr std::array<const char*, 6> kPictures = {"image1", "image2", "image3", "image4", "image5", "image6"};
constexpr std::size_t kPictureFrame = 6;
// Stored "flagname" value -> entry of profileflag, compared exactly ("USA" in capitals).
constexpr std::array<const char*, 10> kFlags = {"brazil",   "india", "indonasia",   "japan",  "morocco",
                                                "pakistan", "rusia", "southafrica", "turkey", "USA"};
constexpr std::size_t kNoFlag = 10;

// Marks the button of `value` among `buttons` (in the order of `names`) and clears the others.
template <std::size_t N>
void markChosen(RefList<Button>& buttons, const std::array<const char*, N>& names, const std::string& value) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    buttons[static_cast<long long>(i)].selected = i < N && value == names[i];
}
// The name boxes show kNameCharacters characters on one line; a longer name would wrap into a
// band over the menu. Cut as a person counts them, never inside an emoji or a flag.
std::string capName(const std::string& name) { return capCharacters(name, kNameCharacters); }
}  // namespace

void PlayerData::update() {
  nameofplayer = capName(world().settings().getString("name", tr(world().settings(), "Player Name")));
  loadname->setText(nameofplayer);
  editloadname->setText(nameofplayer);
  showCardPicture();
}

void PlayerData::showCardPicture() {
  if (!cardPicture) return;
  Image& card = *cardPicture;
  if (!cardDefaultKept_) cardDefault_ = card.picture, cardDefaultKept_ = true;
  const std::string pic = world().settings().getString("pic");
  std::string want = cardDefault_;
  for (std::size_t k = 0; k < kPictures.size(); ++k)
    if (pic == kPictures[k]) want = "avatar_" + std::to_string(k + 1) + ".png";
  if (card.picture != want) card.picture = want;
}

void PlayerData::SetProfile() {
  savename = capName(inputtext->text());
  // A new player's field left empty names no one: the labels go on saying "Player Name" in the
  // player's language. A stored name emptied is an empty name.
  Settings& s = world().settings();
  if (savename.empty() && !s.has("name")) return;
  s.setString("name", savename);
}

void PlayerData::setFlagName(std::string flagname) {
  Settings& s = world().settings();
  // What the country would change, weighed before the flag is stored, as the player sees it now.
  CountryOffer offer = countryOffer(s, flagname);
  storeFlagKeepingChoices(s, flagname);
  markFlag(flagname);
  showFlag();
  if (offer.any() && countryQuestion) ask(offer);
}

void PlayerData::ask(const CountryOffer& offer) {
  offered_ = offer;
  // The title as its English words, translated as it is drawn; the lines filled in the player's
  // language, which cannot change while the question is up.
  if (countryTitle) countryTitle->setText(questionFor(offer.flag));
  const std::vector<std::string> lines = offerLines(offer, storedLanguage(world().settings()));
  for (std::size_t i = 0; i < countryLines.size(); ++i) {
    Text& line = countryLines[static_cast<long long>(i)];
    line.setText(i < lines.size() ? lines[i] : "");
    line.object().setShown(i < lines.size());
  }
  countryQuestion->show();
}

void PlayerData::useCountry() {
  if (offered_) acceptCountryOffer(world().settings(), *offered_);
  offered_.reset();
  if (countryQuestion) countryQuestion->hide();
}

void PlayerData::keepChoices() {
  offered_.reset();
  if (countryQuestion) countryQuestion->hide();
}

void PlayerData::setprofilepic(std::string picname) {
  world().settings().setString("pic", picname);
  markPicture(picname);
  showPicture();
}

void PlayerData::markPicture(const std::string& pic) { markChosen(picButtons, kPictures, pic); }
void PlayerData::markFlag(const std::string& flag) { markChosen(flagButtons, kFlags, flag); }

void PlayerData::setmale() {
  world().settings().setInt("male", 0);
  world().settings().setInt("fmale", 0);
  showGender();
}

void PlayerData::setfemale() {
  world().settings().setInt("male", 1);
  world().settings().setInt("fmale", 1);
  showGender();
}

void PlayerData::edit() {
  showGender();
  showPicture();
  showFlag();
  Settings& s = world().settings();
  markPicture(s.getString("pic"));
  markFlag(s.getString("flagname"));
  // The field opens on the stored name: Save then keeps it unless the player types. With none
  // stored it opens empty, so that what a new player types is the whole name.
  inputtext->setText(s.getString("name"));
}

// A stored female choice wins: it is applied second.
void PlayerData::showGender() {
  Settings& s = world().settings();
  if (s.getInt("male") == 0) {
    Mtick->show();
    ftick->hide();
  }
  if (s.getInt("fmale") == 1) {
    ftick->show();
    Mtick->hide();
  }
}

void PlayerData::showPicture() {
  std::string pic = world().settings().getString("pic");
  for (std::size_t k = 0; k < kPictures.size(); ++k) {
    if (pic != kPictures[k]) continue;
    if (k == 0) world().debug("Durvan");
    for (std::size_t i = 0; i < kPictures.size(); ++i) profileimg[static_cast<long long>(i)].setShown(i == k);
    profileimg[kPictureFrame].show();
    return;
  }
}

void PlayerData::showFlag() {
  std::string flag = world().settings().getString("flagname");
  for (std::size_t k = 0; k < kFlags.size(); ++k) {
    if (flag != kFlags[k]) continue;
    for (std::size_t i = 0; i <= kNoFlag; ++i) profileflag[static_cast<long long>(i)].setShown(i == k);
    return;
  }
}

}  // namespace kovel
