/*
 * Unlocks level buttons from stored settings at start. Choosing a level or going back then shows
 * Loading and starts a sequence. That sequence requests an ad and loads its scene after 3 s in
 * all.
 */
#include "frontend/levelselection1.h"

#include "platform/SceneFault.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {

// Only ever unlocks: a button the scene makes pressable stays so whatever is stored.
void levelselection1::start() {
  for (std::size_t i = 0; i < LevelButton.size(); ++i) {
    // Only a stored 1 unlocks: i = 4 reads "levels4".
    if (world().settings().getInt("levels" + std::to_string(i)) != 1) continue;
    Object& entry = LevelButton[static_cast<long long>(i)];
    auto* button = entry.get<Button>();
    if (!button) throw SceneFault("levelselection1.LevelButton[" + std::to_string(i) + "] (" + entry.path() + ") has no Button");
    button->setPressable(true);
    entry.child(0).hide();
  }
}

void levelselection1::selectLevel(int Level) {
  Loading->show();
  // Static, so the number outlives this scene and reaches the next.
  LevelNO = Level;
  run(Delay());
}

void levelselection1::FreeMode(int n) {
  LevelNO = n;
  Loading->show();
  run(Delay());
}

void levelselection1::backbutton() {
  Loading->show();
  run(BackbtnDelay());
}

void levelselection1::Adds(std::string url) { world().openLink(url); }

Sequence levelselection1::Delay() {
  world().requestAd(AdOp::Interstitial);
  co_await wait(3.0);
  world().loadScene(scenes::kGameplay);
}

Sequence levelselection1::BackbtnDelay() {
  co_await wait(1.0);
  // Asked for 1 s in, leaving 2 s before the menu loads.
  world().requestAd(AdOp::Interstitial);
  co_await wait(2.0);
  world().loadScene(scenes::kMainMenu);
}

}  // namespace kovel
