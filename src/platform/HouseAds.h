#pragma once
// The advertising service as the game's own house panels: no advertising network is reachable,
// so each banner slot shows a small panel with a tip about the rules of the road, and an
// interstitial covers the screen until its close button, Escape or the pad's B closes it.
// Every request is recorded; the full-screen card comes up sparingly (see request). The panels
// are the top layer of the session's hit test, headless too; the window draws them
// (engine/HouseAdsDrawing).
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/ScreenLayer.h"
#include "platform/Services.h"
#include "platform/UiLayout.h"

namespace kovel {

class HouseAds : public AdService, public ScreenLayer {
 public:
  enum Slot { TopLeft, TopRight, BottomLeft, kSlots };

  // The card comes up for an interstitial request only after kCardGap seconds of play since the
  // game started or the last card closed, never while the game is paused, and never just
  // before a level starts; a request it does not meet is recorded all the same.
  static constexpr double kCardGap = 180;
  // A level's result stays in sight this long before a card may cover it; the report and the
  // replay are never covered. A request that comes with a result waits while the result stays
  // up (not on the report or the replay), and comes to nothing when the player leaves it.
  static constexpr double kResultInSight = 5;
  struct Moment {
    bool paused = false;       // time stands still (the pause panel)
    bool beforeLevel = false;  // a scene is about to start (level selection's requests)
    double resultFor = -1;     // seconds a level's result panel has been up; negative: none is
    bool reportOrReplay = false;  // the driving report or the replay is open
  };
  // What the game is doing when a request comes (by default: playing).
  void setMoment(std::function<Moment()> moment) { moment_ = std::move(moment); }
  // Seconds of play to count toward the next card (the game's unpaused real time).
  void played(double seconds);
  double playedSinceCard() const { return sinceCard_; }

  void request(AdOp op) override;
  // Each frame, after the scene's: a card that came up with a result (a panel shown in the same
  // frame as the request) is taken back to wait; a waiting card comes up when it may.
  void update();
  bool cardWaiting() const { return waiting_; }
  const std::vector<AdOp>& requests() const { return requests_; }
  bool shown(Slot s) const { return shown_[s]; }
  bool interstitialOpen() const { return interstitial_; }
  const std::string& tip(Slot s) const { return tips_[s]; }
  const std::string& interstitialTip() const { return interstitialTip_; }
  // Closes the interstitial (its close button, Escape). False if none was open.
  bool closeInterstitial();

  // Where each panel would sit, in its corner of the canvas (reference pixels, y up).
  static Rect slotRect(Slot s, const CanvasScale& canvas);
  // Every tip the panels and the card show (English; drawn in the player's language).
  static std::span<const char* const> allTips();
  // The box a slot's tip is drawn in, inside its panel `r`, and the text's size there; the
  // card's (the interstitial's) the same, with `card` the card's rectangle.
  static Rect tipBody(Slot s, const Rect& r);
  static float tipSize(Slot s);
  static Rect cardTipBody(const Rect& card);
  static constexpr float kCardTipSize = 32;
  static Rect closeRect(const CanvasScale& canvas);

  // Places the shown panels for the frame: each in its corner, or else at the nearest place
  // along the two screen edges that meet there where it covers nothing of `keepClear` (the
  // controls and readouts on screen) nor a panel placed before it. A panel with no such place
  // is not drawn. What is placed is what is drawn and what takes presses.
  void place(const CanvasScale& canvas, const std::vector<Rect>& keepClear);
  // The panel as placed; zero size when it is not on screen.
  const Rect& placed(Slot s) const { return placed_[s]; }
  // Where its tip's letters were last drawn (canvas reference pixels); zero size when none were.
  const Rect& drawnTip(Slot s) const { return drawnTip_[s]; }
  void setDrawnTip(Slot s, const Rect& letters) { drawnTip_[s] = letters; }
  // The close button is held down (drawn pressed).
  bool closeHeld() const { return closeHeld_; }

  // Pointer on the canvas. Down returns true when a panel as placed is under it (it takes the
  // pointer); the interstitial takes every pointer while it is open, and Escape, the pad's B and
  // the keys' accept close it.
  bool pointerDown(long long id, Vec2 p, const CanvasScale& canvas) override;
  void pointerUp(long long id, Vec2 p, const CanvasScale& canvas) override;
  bool modalOpen() const override { return interstitial_; }
  bool closeModal() override { return closeInterstitial(); }

 private:
  std::string nextTip();
  std::vector<AdOp> requests_;
  bool shown_[kSlots] = {false, false, false};
  Rect placed_[kSlots];
  Rect drawnTip_[kSlots];
  std::vector<Rect> taken_;  // place()'s work list, kept to spare an allocation each frame
  std::string tips_[kSlots];
  bool interstitial_ = false;
  std::string interstitialTip_;
  long long closePointer_ = 0;
  bool closeHeld_ = false;
  std::size_t nextTip_ = 0;
  std::function<Moment()> moment_;
  double sinceCard_ = 0;
  bool waiting_ = false;
  bool justOpened_ = false;  // opened since the last update: taken back if a result came up with it
  double sinceBefore_ = 0;
  void openCard();
};

}  // namespace kovel
