"""The car's checkpoint steps for the C++ side, written from the lesson table as a header that
the car's script registers and dispatches from (src/driving/CheckpointSteps.cpp)."""

from .lessons import CHAIN_STEPS, CHECKPOINT_ENTRIES, SPARE_ENTRIES

HEADER = "src/driving/CheckpointChains.h"


def header():
    rows = "".join('    {"%s", "%s", %d, %s, %s},\n' % (step, tag or "", hides, str(shows).lower(), str(sound).lower())
                   for step, tag, hides, shows, sound in CHAIN_STEPS)
    return """#pragma once
// Written by tools/make_scenes.py from the lesson table (tools/scenegen/lessons/__init__.py), as
// are the checkpoints of the driving scene: change the table and run it, never this file.

namespace kovel {

// One step of the car (CarRules) through a checkpoint chain. Rows are in the order the car's
// trigger dispatch tests their tags; a tag may start two steps.
struct CheckpointStepRow {
  const char* step;  // the car's operation, by name (letter case included)
  const char* tag;   // the trigger tag that starts it; empty where the checkpoint ticks itself off
  int hides;         // the entry of the level controller's Checkpoints list it hides
  bool showsNext;    // and then shows entry hides + 1
  bool playsSound;   // CheckpSound
};

// The level controller's Checkpoints list: spare entries, never shown, then every chain's from
// kFirstChainEntry, kCheckpointEntries in all.
inline constexpr int kFirstChainEntry = %d;
inline constexpr int kCheckpointEntries = %d;

inline constexpr CheckpointStepRow kCheckpointSteps[] = {
%s};

}  // namespace kovel
""" % (SPARE_ENTRIES, CHECKPOINT_ENTRIES, rows)
