#pragma once
// The house panels and the full-screen card, drawn as placed by the session (game/HouseAds).
#include "platform/HouseAds.h"

namespace kovel {

class UiPainter;
class TextRenderer;

// Draws the panels shown and placed and the card when it is up, in the player's language, and
// keeps where each tip's letters went (HouseAds::drawnTip).
void drawHouseAds(HouseAds& ads, UiPainter& painter, TextRenderer& text, const CanvasScale& canvas);

}  // namespace kovel
