#pragma once
// The player profile: the stored name on both labels every frame, saving a typed name, choosing
// a flag, a picture and a gender, and `edit`, which puts the stored choices on screen.
#include <string>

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

  void update() override;

  void SetProfile();
  void setfalgname(std::string flagname);
  void setprofilepic(std::string picname);
  // The gender buttons: store the choice in "male" and "fmale" as edit() reads them, and move
  // the tick at once.
  void setmale();
  void setfemale();
  void edit();

 private:
  void showGender();
  void showPicture();
  void showFlag();
};

}  // namespace kovel
