#pragma once
// The window's outer loops: the game as played, and the timed demo.
#include "game/Options.h"

namespace kovel {

// `kovel` with a window: returns the process exit status.
int runGame(const Options& options);
// `kovel --timedemo LEVEL`: the autopilot drives the level in the window, frames drawn as fast
// as they can be; prints the frame figures. Returns the process exit status.
int runTimedemo(const Options& options);

}  // namespace kovel
