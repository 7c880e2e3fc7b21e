#pragma once
// The level being played and the names of the game's scenes.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

namespace kovel {

// 0 to 9 story levels, 10 to 19 the second series, 20 free drive, 21 and up the third series.
// Never stored; 0 at start.
// Written by level selection and by the level controller's Next.
inline std::int32_t LevelNO = 0;
// The seed of the driving test's choice of route, from `--seed`; none: a fresh one each test.
inline std::optional<std::uint32_t> TestSeed;

namespace scenes {
inline constexpr const char* kSplash = "splash";
inline constexpr const char* kMainMenu = "Kovel mainmenu 1";
inline constexpr const char* kLevelSelection = "Kovel level selection 1";
inline constexpr const char* kGameplay = "Kovel gamePlay 1";
inline constexpr const char* kSignalling = "Kovel signalling";
inline constexpr const char* kVillage = "Kovel village";
inline constexpr const char* kCrossings = "Kovel crossings";
inline constexpr const char* kDrivingTest = "Kovel driving test";
inline constexpr const char* kParking = "Kovel parking";
inline constexpr const char* kPassing = "Kovel passing";
inline constexpr const char* kEmergencyStop = "Kovel emergency stop";
}  // namespace scenes

// The third series, in playing order: each lesson is played in a scene of its own holding its
// level alone (tools/scenegen/lessons3.py writes them, in the same order).
struct ThirdSeriesLesson {
  std::int32_t level;
  const char* scene;
};
inline constexpr ThirdSeriesLesson kThirdSeries[] = {
    {21, scenes::kSignalling},
    {22, scenes::kVillage},
    {23, scenes::kCrossings},
    {24, scenes::kPassing},
    {25, scenes::kParking},
    {26, scenes::kEmergencyStop},
};
inline constexpr std::int32_t kSignallingLevel = 21;
inline constexpr std::int32_t kVillageLevel = 22;
inline constexpr std::int32_t kCrossingsLevel = 23;
// The driving test, from the main menu: a level of its own scene, in no series.
inline constexpr std::int32_t kDrivingTestLevel = 30;
inline constexpr std::int32_t kParkingLevel = 25;
inline constexpr std::int32_t kPassingLevel = 24;
inline constexpr std::int32_t kEmergencyStopLevel = 26;

// The third series' row of `level`, or null for a level of the driving scene.
inline const ThirdSeriesLesson* thirdSeriesLesson(std::int32_t level) {
  for (const ThirdSeriesLesson& row : kThirdSeries)
    if (row.level == level) return &row;
  return nullptr;
}
// The driving scene that holds level `level`.
inline const char* sceneOfLevel(std::int32_t level) {
  if (level == kDrivingTestLevel) return scenes::kDrivingTest;
  const ThirdSeriesLesson* row = thirdSeriesLesson(level);
  return row ? row->scene : scenes::kGameplay;
}
// Whether `level` is one the game has: 0 to 20, the third series' built so far, and the driving test.
inline bool levelExists(std::int32_t level) {
  return (level >= 0 && level <= 20) || thirdSeriesLesson(level) || level == kDrivingTestLevel;
}
// The level `Next` goes to after third-series level `level`, or -1 after the series' last.
inline std::int32_t nextInThirdSeries(std::int32_t level) {
  const std::size_t n = std::size(kThirdSeries);
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (kThirdSeries[i].level == level) return kThirdSeries[i + 1].level;
  return -1;
}

}  // namespace kovel
