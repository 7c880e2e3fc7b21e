// The car's checkpoint steps. Each chain is a run of entries of the level controller's
// Checkpoints list; reaching entry k hides it and, except at a chain's end and in chain L8,
// shows entry k + 1. The steps keep no record of progress: which entries are shown is the
// chain's whole state.
#include "driving/CarRules.h"
#include "driving/LevelController.h"

namespace kovel {

namespace {

struct CheckpointStep {
  int hides;        // index into Checkpoints
  bool showsNext;   // then show Checkpoints[hides + 1]
  bool playsSound;  // CheckpSound
};

// The one shape of every step. The 0 s wait puts the actions after the trigger report that
// started the step, at the next resumption of sequences.
Sequence checkpointStep(CarRules* car, CheckpointStep step) {
  co_await wait(0);
  LevelController& game = *car->game;
  if (step.playsSound) game.CheckpSound->play();
  game.Checkpoints[step.hides].hide();
  if (step.showsNext) game.Checkpoints[step.hides + 1].show();
}

}  // namespace

// step, hidden entry, shows the next entry, plays the sound
#define KOVEL_CHECKPOINT_STEPS(X)      \
  X(checkpointL4i, 10, true, true)     \
  X(checkpointL4ii, 11, true, true)    \
  X(checkpointL4iii, 12, true, true)   \
  X(checkpointL4iv, 13, true, true)    \
  X(checkpointL4v, 14, true, true)     \
  X(checkpointL4vi, 15, false, true)   \
  X(checkpointL5i, 16, true, true)     \
  X(checkpointL5ii, 17, true, true)    \
  X(checkpointL5iii, 18, true, true)   \
  X(checkpointL5iv, 19, true, true)    \
  X(checkpointL5v, 20, true, true)     \
  X(checkpointL5vi, 21, false, true)   \
  X(checkpointL6i, 22, true, true)     \
  X(checkpointL6ii, 23, true, true)    \
  X(checkpointL6iii, 24, true, true)   \
  X(checkpointL6iv, 25, true, true)    \
  X(checkpointL6v, 26, true, true)     \
  X(checkpointL6vi, 27, false, true)   \
  X(checkpointL7i, 28, true, true)     \
  X(checkpointL7ii, 29, true, true)    \
  X(checkpointL7iii, 30, true, false)  \
  X(checkpointL7iv, 31, true, true)    \
  X(checkpointL7v, 32, true, true)     \
  X(checkpointL7vi, 33, true, true)    \
  X(checkpointL7vii, 34, true, true)   \
  X(checkpointL7viii, 35, false, true) \
  X(checkpointL8i, 36, false, true)    \
  X(checkpointL8ii, 37, false, true)   \
  X(checkpointL8iii, 38, false, true)  \
  X(checkpointL8iv, 39, false, true)   \
  X(checkpointL8v, 40, false, true)    \
  X(checkpointL8vi, 41, false, true)   \
  X(checkpointl8i, 42, false, false)   \
  X(checkpointl8ii, 43, false, false)  \
  X(checkpointl8iii, 44, false, false) \
  X(checkpointl8iv, 45, false, false)  \
  X(checkpointl8v, 46, false, false)   \
  X(checkpointL101, 47, true, true)    \
  X(checkpointL102, 48, true, true)    \
  X(checkpointL103, 49, true, true)    \
  X(checkpointL104, 50, true, true)    \
  X(checkpointL105, 51, true, true)    \
  X(checkpointL106, 52, true, true)    \
  X(checkpointL107, 53, true, true)    \
  X(checkpointL108, 54, true, true)    \
  X(checkpointL109, 55, true, true)    \
  X(checkpointL1010, 56, true, true)   \
  X(checkpointL1011, 57, true, true)   \
  X(checkpointL1012, 58, false, true)

#define KOVEL_DEFINE_STEP(name, hides, showsNext, playsSound) \
  Sequence CarRules::name() { return checkpointStep(this, {hides, showsNext, playsSound}); }
KOVEL_CHECKPOINT_STEPS(KOVEL_DEFINE_STEP)
#undef KOVEL_DEFINE_STEP
#undef KOVEL_CHECKPOINT_STEPS

}  // namespace kovel
