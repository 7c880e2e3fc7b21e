#pragma once
// The advertising service as the game's own house panels: no advertising network is reachable,
// so each banner slot shows a small panel with a tip about the rules of the road, and an
// interstitial covers the screen until its close button is pressed. Every request is recorded.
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

  void request(AdOp op) override;
  const std::vector<AdOp>& requests() const { return requests_; }
  bool shown(Slot s) const { return shown_[s]; }
  bool interstitialOpen() const { return interstitial_; }
  const std::string& tip(Slot s) const { return tips_[s]; }
  const std::string& interstitialTip() const { return interstitialTip_; }
  // Closes the interstitial (its close button, Escape). False if none was open.
  bool closeInterstitial();

  // Where the panels sit on the canvas (reference pixels, y up).
  static Rect slotRect(Slot s, const CanvasScale& canvas);
  static Rect closeRect(const CanvasScale& canvas);

  // Pointer on the canvas. Down returns true when an advert is under it (it takes the pointer);
  // the interstitial takes every pointer while it is open.
  bool pointerDown(long long id, Vec2 p, const CanvasScale& canvas);
  void pointerUp(long long id, Vec2 p, const CanvasScale& canvas);

  void draw(UiPainter& painter, TextRenderer& text, const CanvasScale& canvas) const;

 private:
  std::string nextTip();
  std::vector<AdOp> requests_;
  bool shown_[kSlots] = {false, false, false};
  std::string tips_[kSlots];
  bool interstitial_ = false;
  std::string interstitialTip_;
  long long closePointer_ = 0;
  bool closeHeld_ = false;
  std::size_t nextTip_ = 0;
};

}  // namespace kovel
