#pragma once
// The level being played and the names of the game's scenes.
#include <cstdint>

namespace kovel {

// 0 to 9 story levels, 10 to 19 the second series, 20 free drive. Never stored; 0 at start.
// Written by level selection and by the level controller's Next.
inline std::int32_t LevelNO = 0;

namespace scenes {
inline constexpr const char* kSplash = "splash";
inline constexpr const char* kMainMenu = "Kovel mainmenu 1";
inline constexpr const char* kLevelSelection = "Kovel level selection 1";
inline constexpr const char* kGameplay = "Kovel gamePlay 1";
}  // namespace scenes

}  // namespace kovel
