#pragma once
// What the page around the web build asks of the running game (web build only).
namespace kovel {
class Game;
// The game the page's questions are about; null when none runs.
void setPageGame(Game* game);
// After each of the browser's frames.
void pageFrameDone();
}  // namespace kovel
