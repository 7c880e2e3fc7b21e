/*
 * Runs the lesson menu: start() unlocks tiles from the stored settings, and locked() answers a
 * press on a locked tile with a shake and a hint. locked() only records the shake and the hint's
 * end time; update() plays both out against game time. Choosing a lesson or going back shows the
 * loading screen and runs a coroutine that asks for an ad and loads the scene after fixed waits.
 */
#include "frontend/LevelSelectScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frontend/GameLinks.h"
#include "platform/Language.h"
#include "platform/SceneFault.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {

// Only ever unlocks: a button the scene makes pressable stays so whatever is stored.
void LevelSelectScreen::start() {
  for (std::size_t i = 0; i < LevelButton.size(); ++i) {
    if (!LevelButton.present(static_cast<long long>(i))) continue;  // a level that opens no tile
    // The key carries the tile's index, counted from 0: "levels2" stored as 1 opens
    // LevelButton[2].
    if (world().settings().getInt("levels" + std::to_string(i)) != 1) continue;
    Object& entry = LevelButton[static_cast<long long>(i)];
    auto* button = entry.get<Button>();
    if (!button) throw SceneFault("levelselection1.LevelButton[" + std::to_string(i) + "] (" + entry.path() + ") has no Button");
    button->setPressable(true);
    entry.child(0).hide();
  }
}

namespace {
constexpr float kShakePixels = 12;  // farthest a shaking tile moves sideways
constexpr double kShakeHertz = 5;   // two whole swings in 0.4 s, so it ends where it rests
}  // namespace

void LevelSelectScreen::update() {
  const Ticks now = world().gameTime();
  for (auto it = shakes_.begin(); it != shakes_.end();) {
    // Looked up by id on each update, so a tile that is gone has its shake dropped instead of
    // being reached through an old pointer.
    Object* tile = world().objectById(it->tile);
    Button* button = tile ? tile->get<Button>() : nullptr;
    if (!button) {
      it = shakes_.erase(it);
      continue;
    }
    double t = ticksToSeconds(now - it->started);
    if (t >= kShakeSeconds) {
      // Set back exactly, as the last swing drawn need not have been zero.
      button->rect.offset = it->restOffset;
      it = shakes_.erase(it);
      continue;
    }
    // The swing fades linearly: 0.05 s into a 0.4 s shake the sine is 1 and the fade 0.875, so the
    // tile sits 10.5 pixels aside.
    float swing = static_cast<float>(std::sin(2 * std::numbers::pi * kShakeHertz * t) * (1 - t / kShakeSeconds));
    button->rect.offset = it->restOffset + Vec2{kShakePixels * swing, 0};
    ++it;
  }
  if (hintUntil_ >= 0 && now >= hintUntil_) hideHint();
}

void LevelSelectScreen::locked(int level) {
  // `level` is the lesson to finish, counted from 1: 3 shakes LevelButton[2] and the hint names
  // lesson 3.
  Object& tile = LevelButton[static_cast<long long>(level) - 1];
  auto* button = tile.get<Button>();
  if (!button) throw SceneFault("levelselection1.LevelButton[" + std::to_string(level - 1) + "] (" + tile.path() + ") has no Button");
  // Pressed again while it shakes: the shake starts over from where the tile rests.
  auto same = std::find_if(shakes_.begin(), shakes_.end(), [&](const Shake& s) { return s.tile == tile.id(); });
  if (same != shakes_.end())
    same->started = world().gameTime();
  else
    shakes_.push_back({tile.id(), button->rect.offset, world().gameTime()});

  lockedHint->setText(fillIn(tr(world().settings(), "Finish lesson {} to open this one"), std::to_string(level)));
  lockedHint->object().show();
  hintUntil_ = world().gameTime() + secondsToTicks(kHintSeconds);
}

void LevelSelectScreen::hideHint() {
  // A negative hintUntil_ means that no hint is up.
  if (hintUntil_ < 0) return;
  hintUntil_ = -1;
  if (Text* hint = lockedHint.ptr()) hint->object().hide();
}

void LevelSelectScreen::selectLevel(int Level) {
  hideHint();
  Loading->show();
  // Delay() reads LevelNO after its wait, not when it starts.
  LevelNO = Level;
  run(Delay());
}

void LevelSelectScreen::FreeMode(int n) {
  hideHint();
  LevelNO = n;
  Loading->show();
  run(Delay());
}

void LevelSelectScreen::backbutton() {
  hideHint();
  Loading->show();
  run(BackbtnDelay());
}

void LevelSelectScreen::Adds(std::string url) {
  hideHint();
  // `url` may be a key of the link table, which gets the note or the card, or a plain address,
  // which is opened with neither.
  if (!gameLinkAddress(url, world().pagesFolder()).empty())
    openGameLink(world(), url, LinkCard.ptr(), linkNote.ptr());
  else
    world().openLink(url);
}

Sequence LevelSelectScreen::Delay() {
  world().requestAd(AdOp::Interstitial);
  co_await wait(3.0);
  world().loadScene(sceneOfLevel(LevelNO));
}

Sequence LevelSelectScreen::BackbtnDelay() {
  co_await wait(1.0);
  // The coroutine waits for time, not for the ad's outcome: 1 + 2 seconds here, the same 3 as in
  // Delay().
  world().requestAd(AdOp::Interstitial);
  co_await wait(2.0);
  world().loadScene(scenes::kMainMenu);
}

}  // namespace kovel
