/*
 * Runs the tip panels and the full-screen card as a small state machine driven by requests, play
 * time and pointers. A request shows or hides a panel, and opens the card, leaves it waiting or
 * only records it. The per-frame update then confirms a fresh card, takes it back or opens a
 * waiting one. Placement must run before presses are tested, since panels are hit where they were
 * last placed.
 */
#include "platform/HouseAds.h"

#include <algorithm>

#include "platform/Language.h"

namespace kovel {

namespace {
const char* const kTips[] = {
    N_("Stop completely at a stop sign, then look both ways."),
    N_("Yield: let the traffic on the main road pass first."),
    N_("Amber means stop, unless you are too close to stop safely."),
    N_("Slow down before a bend, not in it."),
    N_("In a roundabout, give way to the cars already on it."),
    N_("Keep a two-second gap to the car in front."),
    N_("No entry: never drive past the red circle with the white bar."),
    N_("Check your mirrors before you change lanes."),
    N_("Park inside the lines, and straighten the wheels."),
    N_("Wet road? Double your stopping distance."),
};
constexpr std::size_t kTipCount = sizeof(kTips) / sizeof(kTips[0]);
}  // namespace

std::span<const char* const> HouseAds::allTips() { return {kTips, kTipCount}; }

Rect HouseAds::tipBody(Slot s, const Rect& r) { return {r.x + 10, r.y + 4, r.w - 20, r.h - (s == BottomLeft ? 30.0f : 20.0f)}; }
float HouseAds::tipSize(Slot s) { return s == BottomLeft ? 20.0f : 14.0f; }
Rect HouseAds::cardTipBody(const Rect& card) { return {card.x + 50, card.y + 60, card.w - 100, 170}; }

// Panels and card draw on one counter, so tips come in list order across them all and start again
// after the tenth.
std::string HouseAds::nextTip() { return kTips[nextTip_++ % kTipCount]; }

void HouseAds::request(AdOp op) {
  requests_.push_back(op);
  auto show = [&](Slot s) {
    // A panel already up keeps its tip when it is requested again; only hidden to shown takes a
    // new one.
    if (!shown_[s]) tips_[s] = nextTip();
    shown_[s] = true;
  };
  switch (op) {
    case AdOp::ShowTopLeft: show(TopLeft); break;
    case AdOp::ShowTopRight: show(TopRight); break;
    case AdOp::ShowBottomLeftRect: show(BottomLeft); break;
    case AdOp::HideTopLeft: shown_[TopLeft] = false; break;
    case AdOp::HideTopRight: shown_[TopRight] = false; break;
    case AdOp::HideBottomLeft: shown_[BottomLeft] = false; break;
    case AdOp::Interstitial: {
      if (interstitial_) break;
      Moment now = moment_ ? moment_() : Moment{};
      if (now.paused || now.beforeLevel || sinceCard_ < kCardGap) break;
      if (now.resultFor >= 0 || now.reportOrReplay) {
        waiting_ = true;  // over a result only once it has been seen
        break;
      }
      openCard();
      break;
    }
  }
}

void HouseAds::openCard() {
  interstitialTip_ = nextTip();
  interstitial_ = true;
  waiting_ = false;
  justOpened_ = true;
  // Kept so that update can give back the play time if it withdraws this card; otherwise the
  // withdrawn card would cost a full gap.
  sinceBefore_ = sinceCard_;
  sinceCard_ = 0;
}

void HouseAds::update() {
  if (!waiting_ && !justOpened_) return;
  Moment now = moment_ ? moment_() : Moment{};
  if (justOpened_) {
    justOpened_ = false;
    // The request may have come before the result panel was up in the same frame, so the moment is
    // judged again here. With a result up for 0 s the card is withdrawn and waits until 5 s.
    bool tooSoon = (now.resultFor >= 0 && now.resultFor < kResultInSight) || now.reportOrReplay;
    if (!interstitial_ || !tooSoon) return;
    interstitial_ = false;
    sinceCard_ = sinceBefore_;
    waiting_ = true;
  }
  if (now.resultFor < 0 || now.beforeLevel) {
    waiting_ = false;  // the result was left: the card is not owed any more
    return;
  }
  // The gap is not tested again: it was met when the request came, and the count only grows while
  // no card is open.
  if (!now.paused && !now.reportOrReplay && now.resultFor >= kResultInSight) openCard();
}

void HouseAds::played(double seconds) {
  // The time a card is up is not play.
  if (!interstitial_ && seconds > 0) sinceCard_ += seconds;
}

bool HouseAds::closeInterstitial() {
  bool was = interstitial_;
  interstitial_ = false;
  closeHeld_ = false;
  return was;
}

Rect HouseAds::slotRect(Slot s, const CanvasScale& c) {
  const float m = 8;
  switch (s) {
    case TopLeft: return {m, c.height - m - 56, 330, 56};
    case TopRight: return {c.width - m - 330, c.height - m - 56, 330, 56};
    case BottomLeft: return {m, m, 300, 160};
    default: return {};
  }
}

void HouseAds::place(const CanvasScale& c, const std::vector<Rect>& keepClear) {
  // A gap between a panel and a control, so that a finger aimed at the control's edge does not
  // meet the panel; the step a panel moves along its edges. Reference pixels.
  constexpr float kGap = 6, kStep = 8, kMargin = 8;
  std::vector<Rect>& taken = taken_;
  taken.clear();
  // Grown on all four sides: a 100 by 40 control blocks 112 by 52.
  for (const Rect& r : keepClear) taken.push_back({r.x - kGap, r.y - kGap, r.w + 2 * kGap, r.h + 2 * kGap});
  auto fits = [&](const Rect& r) {
    if (r.x < kMargin || r.y < kMargin || r.x + r.w > c.width - kMargin || r.y + r.h > c.height - kMargin) return false;
    for (const Rect& t : taken)
      if (r.overlaps(t)) return false;
    return true;
  };
  for (int i = 0; i < kSlots; ++i) {
    Slot s = static_cast<Slot>(i);
    // Zero width means not placed; the search below, the drawing and the hit test rely on it.
    placed_[i] = {};
    if (!shown_[i]) continue;
    const Rect home = slotRect(s, c);
    // Away from the corner: along its horizontal edge and along its vertical one.
    const Vec2 away[2] = {{s == TopRight ? -1.0f : 1.0f, 0.0f}, {0.0f, s == BottomLeft ? 1.0f : -1.0f}};
    // Tries both edges at each distance, the horizontal one first, so the nearest free place wins.
    // On a 1280 by 720 canvas the top right panel starts at (942, 656), then tries (934, 656) and
    // (942, 648).
    for (float d = 0; placed_[i].w == 0 && d <= std::max(c.width, c.height); d += kStep)
      for (Vec2 a : away) {
        Rect r{home.x + a.x * d, home.y + a.y * d, home.w, home.h};
        if (!fits(r)) continue;
        placed_[i] = r;
        // Later slots must avoid this one too, so slot order decides who keeps a contested place.
        taken.push_back(r);
        break;
      }
  }
}

Rect HouseAds::closeRect(const CanvasScale& c) { return {c.width - 24 - 150, c.height - 24 - 64, 150, 64}; }

bool HouseAds::pointerDown(long long id, Vec2 p, const CanvasScale& c) {
  if (interstitial_) {
    // A press on the button only arms it; the card closes when the same pointer is released there,
    // and sliding off before release cancels.
    if (closeRect(c).contains(p)) {
      closeHeld_ = true;
      closePointer_ = id;
    }
    return true;
  }
  for (int s = 0; s < kSlots; ++s)
    if (shown_[s] && placed_[s].w > 0 && placed_[s].contains(p)) return true;
  return false;
}

void HouseAds::pointerUp(long long id, Vec2 p, const CanvasScale& c) {
  if (closeHeld_ && id == closePointer_) {
    closeHeld_ = false;
    // The card is checked again because update may have withdrawn it while the button was held.
    if (interstitial_ && closeRect(c).contains(p)) interstitial_ = false;
  }
}

}  // namespace kovel
