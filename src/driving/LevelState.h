#pragma once
// The level being played and the names of the game's scenes.
#include <cstdint>

namespace kovel {

// 0 to 9 story levels, 10 to 19 the second series, 20 free drive, 21 and up the third series.
// Never stored; 0 at start.
// Written by level selection and by the level controller's Next.
inline std::int32_t LevelNO = 0;

namespace scenes {
inline constexpr const char* kSplash = "splash";
inline constexpr const char* kMainMenu = "Kovel mainmenu 1";
inline constexpr const char* kLevelSelection = "Kovel level selection 1";
inline constexpr const char* kGameplay = "Kovel gamePlay 1";
inline constexpr const char* kCrossings = "Kovel crossings";
}  // namespace scenes

// The third series' levels are played in scenes of their own, each holding its level alone.
inline constexpr std::int32_t kCrossingsLevel = 23;
// The driving scene that holds level `level`.
inline const char* sceneOfLevel(std::int32_t level) {
  return level == kCrossingsLevel ? scenes::kCrossings : scenes::kGameplay;
}
// Whether `level` is one the game has: 0 to 20, and the third series' built so far.
inline bool levelExists(std::int32_t level) { return (level >= 0 && level <= 20) || level == kCrossingsLevel; }

}  // namespace kovel
