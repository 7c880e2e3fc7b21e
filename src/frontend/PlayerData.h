#pragma once
// The player profile: the stored name on both labels and the chosen picture on the main menu's
// driver card every frame, saving a typed name, choosing a flag, a picture and a gender, and
// `edit`, which puts the stored choices on screen. A chosen picture or flag is marked on its
// button and shown in the large preview at once, before Save. A flag chosen changes nothing else
// by itself: where its country's language, side of the road or units differ from the player's,
// one question over the profile offers them, and only Yes takes them.
#include <optional>
#include <string>

#include "frontend/CountrySettings.h"

#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class PlayerData : public Script {
 public:
  static constexpr const char* kTypeName = "PlayerData";

  std::string nameofplayer;  // the stored name as read this frame
  std::string savename;      // the name as last saved
  Ref<Object> ftick;         // tick on the female choice
  Ref<Object> Mtick;         // tick on the male choice
  Ref<Text> inputtext;       // the name input field
  Ref<Text> loadname;
  Ref<Text> editloadname;
  RefList<Object> profileimg;   // 0..5 the six pictures; 6 shown with whichever is chosen
  RefList<Object> profileflag;  // 0..9 the ten flags; 10 hidden whenever a flag is shown
  // The buttons that choose them, in the same order ("image1".."image6"; the flags as in
  // profileflag): the chosen one is drawn as chosen as soon as it is pressed. May be empty.
  RefList<Button> picButtons;
  RefList<Button> flagButtons;
  // The main menu's driver card picture: the chosen one ("avatar_N.png"), or this picture as the
  // scene has it while none is chosen. May be left empty.
  Ref<Image> cardPicture;
  // The question a flag asks: its panel, the title and the lines listing what would change. May
  // be left empty: a flag then keeps every other choice.
  Ref<Object> countryQuestion;
  Ref<Text> countryTitle;
  RefList<Text> countryLines;

  void update() override;

  void SetProfile();
  void setFlagName(std::string flagname);
  // The question's answers: Yes stores the country's language, units and side; No keeps them all.
  void useCountry();
  void keepChoices();
  void setprofilepic(std::string picname);
  // The gender buttons: store the choice in "male" and "fmale" as edit() reads them, and move
  // the tick at once.
  void setmale();
  void setfemale();
  // Opening the editing view: ticks, picture and flag from what is stored, and the name field
  // holding the stored name (empty if none), so that saving a new picture or flag keeps the name.
  void edit();

 private:
  void markPicture(const std::string& pic);
  void markFlag(const std::string& flag);
  void showGender();
  void showPicture();
  void showFlag();
  void showCardPicture();
  void ask(const CountryOffer& offer);
  std::optional<CountryOffer> offered_;  // the question's while it is up
  std::string cardDefault_;
  bool cardDefaultKept_ = false;
};

}  // namespace kovel
