#pragma once
// The game the page's questions are about (web build only; null when none runs).
namespace kovel {
class Game;
void setPageGame(Game* game);
// After each of the browser's frames.
void pageFrameDone();
}  // namespace kovel
