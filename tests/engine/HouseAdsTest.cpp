// The house adverts: requests recorded, slots shown and hidden, the interstitial shown sparingly
// and closed by its button.
#include <gtest/gtest.h>

#include "platform/HouseAds.h"

namespace kovel {
namespace {

// A request does two things: it sets the slot's state and it is added to the record. The repeated
// ShowTopLeft leaves the slot as it was yet is listed twice, and a single HideTopLeft still clears
// it, so shows are not counted. The record keeps call order.
TEST(HouseAds, RequestsAreRecordedAndSlotsFollowThem) {
  HouseAds ads;
  ads.request(AdOp::ShowTopLeft);
  ads.request(AdOp::ShowBottomLeftRect);
  ads.request(AdOp::ShowTopLeft);
  EXPECT_TRUE(ads.shown(HouseAds::TopLeft));
  EXPECT_FALSE(ads.shown(HouseAds::TopRight));
  EXPECT_TRUE(ads.shown(HouseAds::BottomLeft));
  EXPECT_FALSE(ads.tip(HouseAds::TopLeft).empty());
  EXPECT_NE(ads.tip(HouseAds::TopLeft), ads.tip(HouseAds::BottomLeft)) << "each panel its own tip";
  ads.request(AdOp::HideTopLeft);
  ads.request(AdOp::HideTopRight);  // hiding what is not shown is harmless
  EXPECT_FALSE(ads.shown(HouseAds::TopLeft));
  EXPECT_EQ(ads.requests(), (std::vector<AdOp>{AdOp::ShowTopLeft, AdOp::ShowBottomLeftRect, AdOp::ShowTopLeft,
                                               AdOp::HideTopLeft, AdOp::HideTopRight}));
}

// Slot rectangles are in canvas units with y growing upwards: a top panel is checked by y + h
// against the canvas height, the bottom one by a y near 0. The sizes range from 4:3 to about
// 2.17:1.
TEST(HouseAds, PanelsSitInTheirCornersOnAnyCanvas) {
  for (CanvasScale c : {canvasScale(1280, 720), canvasScale(2340, 1080), canvasScale(1024, 768)}) {
    Rect tl = HouseAds::slotRect(HouseAds::TopLeft, c), tr = HouseAds::slotRect(HouseAds::TopRight, c),
         bl = HouseAds::slotRect(HouseAds::BottomLeft, c);
    EXPECT_LT(tl.x, 20);
    EXPECT_GT(tl.y + tl.h, c.height - 20);
    EXPECT_GT(tr.x + tr.w, c.width - 20);
    EXPECT_LT(bl.y, 20);
    EXPECT_LT(tl.x + tl.w, tr.x) << "the two banners do not overlap";
  }
}

TEST(HouseAds, InterstitialTakesEveryPointerUntilItsCloseButtonIsPressed) {
  HouseAds ads;
  CanvasScale c = canvasScale(1280, 720);
  EXPECT_FALSE(ads.pointerDown(1, {640, 360}, c)) << "no advert there";
  // Without this much play first, the request would be recorded but open no card.
  ads.played(HouseAds::kCardGap);
  ads.request(AdOp::Interstitial);
  EXPECT_TRUE(ads.interstitialOpen());
  EXPECT_TRUE(ads.pointerDown(1, {640, 360}, c));
  ads.pointerUp(1, {640, 360}, c);
  EXPECT_TRUE(ads.interstitialOpen()) << "a tap beside the button does not close it";
  Vec2 close = HouseAds::closeRect(c).centre();
  // The press and the release must both land on the button. Pointer 2 goes down on it and comes up
  // at (10, 10), so the card stays; pointer 3 does both there and closes it.
  EXPECT_TRUE(ads.pointerDown(2, close, c));
  ads.pointerUp(2, {10, 10}, c);
  EXPECT_TRUE(ads.interstitialOpen()) << "released off the button";
  ads.pointerDown(3, close, c);
  ads.pointerUp(3, close, c);
  EXPECT_FALSE(ads.interstitialOpen());
  // The first card used up the earlier play time, so a second one needs a full gap again.
  ads.played(HouseAds::kCardGap);
  ads.request(AdOp::Interstitial);
  EXPECT_TRUE(ads.closeInterstitial()) << "Escape closes it too";
  // The result tells whether there was a card to close, so a second call returns false.
  EXPECT_FALSE(ads.closeInterstitial());
}

TEST(HouseAds, TheCardComesAtMostOnceInThreeMinutesOfPlayAndNeverAtAPauseOrALevelsStart) {
  struct Case {
    const char* what;
    double played;  // seconds of play before the request
    HouseAds::Moment moment;
    bool shown;
  } cases[] = {
      {"after three minutes of play", HouseAds::kCardGap, {}, true},
      {"a second short of three minutes", HouseAds::kCardGap - 1, {}, false},
      {"at the pause panel", HouseAds::kCardGap, {true, false}, false},
      {"just before a level starts", HouseAds::kCardGap, {false, true}, false},
  };
  // A new HouseAds for each row, because play time and recorded requests carry over between
  // requests.
  for (const Case& c : cases) {
    HouseAds ads;
    ads.setMoment([&] { return c.moment; });
    ads.played(c.played);
    ads.request(AdOp::Interstitial);
    EXPECT_EQ(ads.interstitialOpen(), c.shown) << c.what;
    EXPECT_EQ(ads.requests().size(), 1u) << c.what << ": the request is recorded either way";
  }
  // The clock starts again when a card comes up, and the time it is up is not play.
  HouseAds ads;
  // Play counted while the card is up would make the total 2 * kCardGap - 1 at the next request,
  // and a card would open. Only kCardGap - 1 counts, so it is refused. The refusal does not
  // restart the clock: one more second reaches the gap exactly, which is enough.
  ads.played(HouseAds::kCardGap);
  ads.request(AdOp::Interstitial);
  ads.played(HouseAds::kCardGap);
  ads.closeInterstitial();
  ads.played(HouseAds::kCardGap - 1);
  ads.request(AdOp::Interstitial);
  EXPECT_FALSE(ads.interstitialOpen()) << "a second card within three minutes of play";
  ads.played(1);
  ads.request(AdOp::Interstitial);
  EXPECT_TRUE(ads.interstitialOpen());
}

TEST(HouseAds, APanelMovesAlongItsEdgesClearOfControlsAndTakesPressesOnlyWhereItIsDrawn) {
  const CanvasScale c = canvasScale(1280, 720);
  const Rect home = HouseAds::slotRect(HouseAds::BottomLeft, c);
  struct Case {
    const char* what;
    std::vector<Rect> controls;
    bool placed;
  } cases[] = {
      {"nothing in its corner", {{600, 300, 80, 80}}, true},
      {"links along the bottom", {{24, 24, 164, 48}, {200, 24, 164, 48}}, true},
      {"arrows in the corner and a button above them", {{36, 36, 328, 150}, {8, 200, 100, 60}}, true},
      {"both edges taken", {{0, 0, 400, 720}, {0, 0, 1280, 200}}, false},
  };
  for (const Case& k : cases) {
    HouseAds ads;
    ads.request(AdOp::ShowBottomLeftRect);
    ads.place(c, k.controls);
    const Rect r = ads.placed(HouseAds::BottomLeft);
    // A width of 0 marks a panel that found no room, so the position checks below do not apply to
    // it.
    if (!k.placed) {
      EXPECT_EQ(r.w, 0) << k.what << ": no room, not drawn";
      EXPECT_FALSE(ads.pointerDown(1, home.centre(), c)) << k.what << ": takes no press where it is not drawn";
      continue;
    }
    ASSERT_GT(r.w, 0) << k.what;
    EXPECT_EQ(r.w, home.w) << k.what;
    // An unchanged x means it slid up the left edge, an unchanged y that it slid along the bottom.
    EXPECT_TRUE(r.x == home.x || r.y == home.y) << k.what << ": along one of its corner's edges";
    for (const Rect& control : k.controls) EXPECT_FALSE(r.overlaps(control)) << k.what;
    EXPECT_TRUE(ads.pointerDown(1, r.centre(), c)) << k.what;
    if (r != home) {
      EXPECT_FALSE(ads.pointerDown(2, {home.x + 2, home.y + 2}, c)) << k.what << ": not where it would have sat";
    }
  }
  // The nearest free place: just above the links, on the left edge.
  HouseAds ads;
  ads.request(AdOp::ShowBottomLeftRect);
  ads.place(c, {{24, 24, 164, 48}});
  EXPECT_EQ(ads.placed(HouseAds::BottomLeft).x, home.x);
  // The links end at 24 + 48 = 72, so the panel's lower edge must lie below 92.
  EXPECT_LT(ads.placed(HouseAds::BottomLeft).y, 24 + 48 + 20);
  // Two panels never cover each other.
  ads.request(AdOp::ShowTopLeft);
  // This control covers the top left corner from y = 500 up, so the top panel cannot stay there
  // and has to be placed with the bottom one in mind.
  ads.place(c, {{8, 500, 600, 220}});
  EXPECT_FALSE(ads.placed(HouseAds::TopLeft).overlaps(ads.placed(HouseAds::BottomLeft)));
}

}  // namespace
}  // namespace kovel
