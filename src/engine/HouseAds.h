#pragma once
// The advertising service as the game's own house panels: no advertising network is reachable,
// so each banner slot shows a small panel with a tip about the rules of the road, and an
// interstitial covers the screen until its close button, Escape or the pad's B closes it.
// Every request is recorded; the full-screen card is drawn sparingly (see request).
#include <functional>
#include <string>
#include <vector>

#include "platform/UiLayout.h"
#include "platform/Services.h"

namespace kovel {

class UiPainter;
class TextRenderer;

class HouseAds : public AdService {
 public:
  enum Slot { TopLeft, TopRight, BottomLeft, kSlots };

  // The card comes up for an interstitial request only after kCardGap seconds of play since the
  // game started or the last card closed, never while the game is paused, and never just
  // before a level starts; a request it does not meet is recorded all the same.
  static constexpr double kCardGap = 180;
  struct Moment {
    bool paused = false;       // time stands still (the pause panel)
    bool beforeLevel = false;  // a scene is about to start (level selection's requests)
  };
  // What the game is doing when a request comes (by default: playing).
  void setMoment(std::function<Moment()> moment) { moment_ = std::move(moment); }
  // Seconds of play to count toward the next card (the game's unpaused real time).
  void played(double seconds);
  double playedSinceCard() const { return sinceCard_; }

  void request(AdOp op) override;
  const std::vector<AdOp>& requests() const { return requests_; }
  bool shown(Slot s) const { return shown_[s]; }
  bool interstitialOpen() const { return interstitial_; }
  const std::string& tip(Slot s) const { return tips_[s]; }
  const std::string& interstitialTip() const { return interstitialTip_; }
  // Closes the interstitial (its close button, Escape). False if none was open.
  bool closeInterstitial();

  // Where each panel would sit, in its corner of the canvas (reference pixels, y up).
  static Rect slotRect(Slot s, const CanvasScale& canvas);
  static Rect closeRect(const CanvasScale& canvas);

  // Places the shown panels for the frame: each in its corner, or else at the nearest place
  // along the two screen edges that meet there where it covers nothing of `keepClear` (the
  // controls and readouts on screen) nor a panel placed before it. A panel with no such place
  // is not drawn. What is placed is what is drawn and what takes presses.
  void place(const CanvasScale& canvas, const std::vector<Rect>& keepClear);
  // The panel as placed; zero size when it is not on screen.
  const Rect& placed(Slot s) const { return placed_[s]; }

  // Pointer on the canvas. Down returns true when a panel as placed is under it (it takes the
  // pointer); the interstitial takes every pointer while it is open.
  bool pointerDown(long long id, Vec2 p, const CanvasScale& canvas);
  void pointerUp(long long id, Vec2 p, const CanvasScale& canvas);

  void draw(UiPainter& painter, TextRenderer& text, const CanvasScale& canvas) const;

 private:
  std::string nextTip();
  std::vector<AdOp> requests_;
  bool shown_[kSlots] = {false, false, false};
  Rect placed_[kSlots];
  std::vector<Rect> taken_;  // place()'s work list, kept to spare an allocation each frame
  std::string tips_[kSlots];
  bool interstitial_ = false;
  std::string interstitialTip_;
  long long closePointer_ = 0;
  bool closeHeld_ = false;
  std::size_t nextTip_ = 0;
  std::function<Moment()> moment_;
  double sinceCard_ = 0;
};

}  // namespace kovel
