#pragma once
// The addresses the main menu's link buttons open. They are the game's settings, kept here and
// nowhere else; change them here when the pages move.
namespace kovel::links {

inline constexpr const char* kPrivacyPolicy = "https://kovel-games.example/driving-school/privacy-policy";
// The game's own store page, where the player rates it.
inline constexpr const char* kRateUs = "https://store.kovel-games.example/apps/driving-school";
// The studio's page in the store, listing its games.
inline constexpr const char* kMoreGames = "https://store.kovel-games.example/developer/kovel-games";
// Another of the studio's games.
inline constexpr const char* kTruckGame = "https://store.kovel-games.example/apps/truck-driver";

}  // namespace kovel::links
