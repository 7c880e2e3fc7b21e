#pragma once
// The main menu: play, settings (control scheme, music volume), profile camera moves, the about
// panel, four outbound links and the exit confirmation. Its handlers are bound to the menu's
// buttons and slider. At start it puts back the stored music volume and control scheme.
#include <string>

#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"
#include "platform/Widgets.h"

namespace kovel {

class LinkNote;

class MainMenuScreen : public Script {
 public:
  static constexpr const char* kTypeName = "Mainmenu1";

  Ref<Object> ExitP;         // exit confirmation panel
  Ref<Object> SettingP;      // settings panel
  // The card that explains the control schemes, which closeSettings hides. The settings show it
  // by themselves the first time they open (the stored integer "SchemeHelpSeen" then holds 1).
  Ref<Object> BackP;
  Ref<Object> Loading;       // shown when play is pressed
  Ref<Object> anim_cam;      // the menu camera; its Animator has "forward" and "back"
  Ref<Object> Jeep;          // the car on show; hidden while the profile is open
  Ref<Object> AboutUsPanel;
  RefList<Object> img1;      // the scene's; no handler uses it
  Ref<Slider> Musicslider;
  Ref<Sound> MenuMusic;
  // The control-scheme buttons, by stored number (0 touch, 1 wheel, 2 tilt): the one in use is
  // drawn as chosen. May be left empty.
  RefList<Button> schemeButtons;
  // The card shown when no browser could be started for a link, and the line that says which
  // page a link opened. Either may be left empty.
  Ref<Object> LinkCard;
  Ref<LinkNote> linkNote;

  void start() override;

  // Exit.
  void quit();
  void exitgame();
  void Quit();
  // Settings.
  void setting();
  void settingfalse();
  void closeSettings();
  void Touch();
  void Steering();
  void tilt();
  void Musiccontrol();
  // Play, profile, about.
  void playgame();
  // The driving test, in its own scene.
  void drivingTest();
  void Profile();
  void Backfromprofile();
  void AboutpnlBtn();
  void AboutpnlbackBtn();
  // Links: the address is the game's own (GameLinks.h); the button's string is not used.
  void privacy(std::string url);
  void rateus(std::string url);
  void moregames(std::string url);
  void AddsTruck(std::string url);

  Sequence Delay();
  Sequence aboutuspnl();
  Sequence aboutuspnlback();

 private:
  void cameraTowards(bool forward);
  void markScheme();
};

}  // namespace kovel
