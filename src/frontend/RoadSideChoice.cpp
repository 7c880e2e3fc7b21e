/*
 * Stores the side a button stands for and redraws both marks from the stored value every frame, so
 * exactly one button is marked.
 */
#include "frontend/RoadSideChoice.h"

#include "platform/RoadSide.h"
#include "platform/World.h"

namespace kovel {

void RoadSideChoice::update() { mark(); }

void RoadSideChoice::left() {
  setDrivesOnLeft(world().settings(), true);
  mark();
}

void RoadSideChoice::right() {
  setDrivesOnLeft(world().settings(), false);
  mark();
}

void RoadSideChoice::mark() {
  const bool onLeft = drivesOnLeft(world().settings());
  leftButton->selected = onLeft;
  rightButton->selected = !onLeft;
}

}  // namespace kovel
