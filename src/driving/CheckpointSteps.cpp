// The car's checkpoint steps. Each chain is a run of entries of the level controller's
// Checkpoints list; a step hides its entry and may show the next one (CheckpointChains.h, written
// from the lesson table, says which). The steps keep no record of progress: which entries are
// shown is the chain's whole state.
#include "driving/CarRules.h"
#include "driving/CheckpointChains.h"
#include "driving/LevelController.h"

namespace kovel {

// The 0 s wait puts the actions after the trigger report that started the step, at the next
// resumption of sequences.
Sequence CarRules::checkpointStep(const CheckpointStepRow& row) {
  co_await wait(0);
  LevelController& game = *this->game;
  if (row.playsSound) game.CheckpSound->play();
  game.Checkpoints[row.hides].hide();
  if (row.showsNext) game.Checkpoints[row.hides + 1].show();
}

}  // namespace kovel
