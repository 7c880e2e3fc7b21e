#include "engine/HouseAdsDrawing.h"

#include <algorithm>

#include "engine/TextFit.h"
#include "engine/TextRenderer.h"
#include "engine/UiPainter.h"
#include "platform/Language.h"

namespace kovel {

void drawHouseAds(HouseAds& ads, UiPainter& painter, TextRenderer& text, const CanvasScale& c) {
  const float s = c.scale;
  auto label = [&](std::string_view english, const Rect& r, float size, bool bold, Colour col) -> Rect {
    std::string_view str = translated(text.language().code, english);
    Rect pr = scaled(r, s);
    // Bold ones are headings and badges: one line, shrunk to fit; tips wrap.
    int px = static_cast<int>(size * s);
    if (int w = text.measure(str, px, true); bold && w > pr.w) px = std::max(4, static_cast<int>(px * pr.w / w));
    const TextRenderer::Rendered* t = nullptr;
    if (bold) {
      t = text.get(str, px, true);
    } else {
      // A tip's lines, leading and all, stay inside its box: it may not reach over the panel's
      // edge as a widget's text may. Where even the smallest size runs over (a very small
      // window), the panel keeps only its badge.
      Rect lines = pr;
      lines.h = pr.h / kTextHeightSlack;
      t = fitText(text, str, px, lines, false);
      if (t && (t->height > pr.h || t->width > pr.w + 1)) return {};
    }
    if (!t) return {};
    Vec2 ctr = pr.centre();
    const float x = ctr.x - t->width / 2.0f, y = ctr.y - t->height / 2.0f;
    text.draw(painter, *t, x, y, col);
    // The letters' own extent, as drawn (y up), in reference pixels.
    if (t->quads.empty()) return {};
    const Rect ink = inkOf(*t, x, y);
    return {ink.x / s, ink.y / s, ink.w / s, ink.h / s};
  };
  for (int i = 0; i < HouseAds::kSlots; ++i) {
    const auto slot = static_cast<HouseAds::Slot>(i);
    ads.setDrawnTip(slot, {});
    if (!ads.shown(slot) || ads.placed(slot).w == 0) continue;
    const Rect& r = ads.placed(slot);
    painter.rect(scaled(r, s), {0.08f, 0.22f, 0.42f, 0.92f}, 10 * s);
    painter.rect(scaled({r.x + 3, r.y + 3, r.w - 6, r.h - 6}, s), {0.14f, 0.36f, 0.66f, 0.95f}, 8 * s);
    Rect badge{r.x + 8, r.y + r.h - 20, 64, 14};
    label(N_("KOVEL TIP"), badge, 10, true, {1.0f, 0.85f, 0.2f, 1});
    ads.setDrawnTip(slot, label(ads.tip(slot), HouseAds::tipBody(slot, r), HouseAds::tipSize(slot), false, {1, 1, 1, 1}));
  }
  if (ads.interstitialOpen()) {
    painter.rect({0, 0, c.width * s, c.height * s}, {0.02f, 0.06f, 0.14f, 0.94f});
    Rect card{c.width / 2 - 420, c.height / 2 - 200, 840, 400};
    painter.rect(scaled(card, s), {0.14f, 0.36f, 0.66f, 1}, 28 * s);
    label(N_("Kovel Driving School"), {card.x, card.y + card.h - 110, card.w, 80}, 44, true, {1, 1, 1, 1});
    label(N_("Tip of the road"), {card.x, card.y + card.h - 165, card.w, 40}, 24, true, {1.0f, 0.85f, 0.2f, 1});
    label(ads.interstitialTip(), HouseAds::cardTipBody(card), HouseAds::kCardTipSize, false, {1, 1, 1, 1});
    Rect close = HouseAds::closeRect(c);
    painter.rect(scaled(close, s), ads.closeHeld() ? Colour{0.75f, 0.75f, 0.75f, 1} : Colour{0.95f, 0.95f, 0.95f, 1}, 16 * s);
    label(N_("Close  X"), close, 26, true, {0.1f, 0.1f, 0.12f, 1});
  }
}

}  // namespace kovel
