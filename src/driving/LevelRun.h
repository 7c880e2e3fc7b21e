#pragma once
// Where a driven level stands, as a player sees it: the START ENGINE its set-up puts up, and
// whether it is still being played, won (its completion panel) or lost.
#include <string>

namespace kovel {

class World;

// The START ENGINE button on screen: the instruction panel's, or the button alone; empty while
// neither is shown.
std::string shownEngineButton(World& world);

enum class LevelEnd { Playing, Completed, Failed };
LevelEnd levelEnd(World& world);

}  // namespace kovel
