#include "frontend/MainMenuScreen.h"

#include "driving/LevelState.h"
#include "frontend/GameLinks.h"
#include "platform/StoredChoices.h"
#include "platform/Rendering.h"
#include "platform/SceneFault.h"
#include "platform/World.h"

namespace kovel {

void MainMenuScreen::start() {
  world().setTimeScale(1);
  world().setListenerVolume(1);
  world().requestAd(AdOp::ShowTopRight);
  world().requestAd(AdOp::ShowTopLeft);

  // Opened again, the menu's own music object is the duplicate that leaves at the end of this
  // frame; the slider then drives the music that plays on instead of a sound that is gone.
  Sound* wired = MenuMusic.ptr();
  if (wired && wired->object().removalRequested()) {
    for (Object* o : world().findAllWithTag("audio"))
      if (!o->removalRequested())
        if (auto* s = o->get<Sound>()) {
          MenuMusic.set(s);
          break;
        }
  }

  // The player's choices from earlier runs; a first start keeps the scene's slider and volume.
  if (auto volume = storedMusicVolume(world().settings())) {
    Slider& slider = *Musicslider;
    slider.setInitial(slider.minimum(), slider.maximum(), *volume);
    MenuMusic->setVolume(slider.value());
  }
  restoreControlScheme(world());
  markScheme();
}

// The scheme in force is the vehicle package's; its button is drawn as the chosen one.
void MainMenuScreen::markScheme() {
  const auto chosen = static_cast<std::size_t>(storedNumberOf(world().controlScheme()));
  for (std::size_t i = 0; i < schemeButtons.size(); ++i)
    schemeButtons[static_cast<long long>(i)].selected = i == chosen;
}

// ---- exit ----

void MainMenuScreen::quit() {
  ExitP->show();
  world().requestAd(AdOp::ShowBottomLeftRect);
}

void MainMenuScreen::exitgame() { world().quit(); }

void MainMenuScreen::Quit() {
  ExitP->hide();
  world().requestAd(AdOp::HideBottomLeft);
}

// ---- settings ----

void MainMenuScreen::setting() {
  world().requestAd(AdOp::ShowBottomLeftRect);
  SettingP->show();
  markScheme();
  // The schemes explained, the first time only; later the "?" button brings the card back.
  Settings& s = world().settings();
  if (s.getInt("SchemeHelpSeen") != 1) {
    BackP->show();
    s.setInt("SchemeHelpSeen", 1);
  }
}

void MainMenuScreen::settingfalse() {
  world().requestAd(AdOp::HideBottomLeft);
  SettingP->hide();
}

void MainMenuScreen::closeSettings() { BackP->hide(); }

// The stored code is the game's own: 0 touch buttons, 1 steering wheel, 2 tilt.
void MainMenuScreen::Touch() {
  world().settings().setInt("MobileControl", 0);
  world().setControlScheme(ControlScheme::TouchButtons);
  markScheme();
}

void MainMenuScreen::Steering() {
  world().settings().setInt("MobileControl", 1);
  world().setControlScheme(ControlScheme::SteeringWheel);
  markScheme();
}

void MainMenuScreen::tilt() {
  world().settings().setInt("MobileControl", 2);
  world().setControlScheme(ControlScheme::Tilt);
  markScheme();
}

void MainMenuScreen::Musiccontrol() {
  world().settings().setFloat("MenuMusic", Musicslider->value());
  MenuMusic->setVolume(world().settings().getFloat("MenuMusic"));
}

// ---- play ----

void MainMenuScreen::playgame() {
  Loading->show();
  run(Delay());
}

void MainMenuScreen::drivingTest() {
  Loading->show();
  LevelNO = kDrivingTestLevel;
  world().loadScene(scenes::kDrivingTest);
}

Sequence MainMenuScreen::Delay() {
  co_await wait(3.0);
  world().loadScene(scenes::kLevelSelection);
}

// ---- profile ----

void MainMenuScreen::cameraTowards(bool forward) {
  auto* anim = anim_cam->get<Animator>();
  if (!anim) throw SceneFault("Mainmenu1.anim_cam (" + anim_cam->path() + ") has no Animator");
  anim->setBool("forward", forward);
  anim->setBool("back", !forward);
}

void MainMenuScreen::Profile() {
  Jeep->hide();
  cameraTowards(true);
}

void MainMenuScreen::Backfromprofile() {
  Jeep->show();
  cameraTowards(false);
}

// ---- about ----

void MainMenuScreen::AboutpnlBtn() { run(aboutuspnl()); }
void MainMenuScreen::AboutpnlbackBtn() { run(aboutuspnlback()); }

Sequence MainMenuScreen::aboutuspnl() {
  co_await wait(0);
  AboutUsPanel->show();
  world().requestAd(AdOp::HideTopLeft);
  world().requestAd(AdOp::HideTopRight);
}

Sequence MainMenuScreen::aboutuspnlback() {
  co_await wait(0);
  AboutUsPanel->hide();
  world().requestAd(AdOp::ShowTopLeft);
  world().requestAd(AdOp::ShowTopRight);
}

// ---- links ----

// Each button opens its own row of the link table, whatever it passes.
void MainMenuScreen::privacy(std::string) { openGameLink(world(), "privacy-policy", LinkCard.ptr(), linkNote.ptr()); }
void MainMenuScreen::rateus(std::string) { openGameLink(world(), "rate", LinkCard.ptr(), linkNote.ptr()); }
void MainMenuScreen::moregames(std::string) { openGameLink(world(), "more-games", LinkCard.ptr(), linkNote.ptr()); }
void MainMenuScreen::AddsTruck(std::string) { openGameLink(world(), "truck", LinkCard.ptr(), linkNote.ptr()); }

}  // namespace kovel
