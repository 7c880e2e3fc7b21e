#pragma once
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
inline constexpr int kFirstChainEntry = 10;
inline constexpr int kCheckpointEntries = 59;

inline constexpr CheckpointStepRow kCheckpointSteps[] = {
    {"checkpointL4i", "", 10, true, true},
    {"checkpointL4ii", "", 11, true, true},
    {"checkpointL4iii", "", 12, true, true},
    {"checkpointL4iv", "", 13, true, true},
    {"checkpointL4v", "", 14, true, true},
    {"checkpointL4vi", "", 15, false, true},
    {"checkpointL5i", "CheckpointL5i", 16, true, true},
    {"checkpointL5ii", "CheckpointL5ii", 17, true, true},
    {"checkpointL5iii", "CheckpointL5iii", 18, true, true},
    {"checkpointL5iv", "CheckpointL5iv", 19, true, true},
    {"checkpointL5v", "CheckpointL5v", 20, true, true},
    {"checkpointL5vi", "CheckpointL5vi", 21, false, true},
    {"checkpointL6i", "CheckpointL6i", 22, true, true},
    {"checkpointL6ii", "CheckpointL6ii", 23, true, true},
    {"checkpointL6iii", "CheckpointL6iii", 24, true, true},
    {"checkpointL6iv", "CheckpointL6iv", 25, true, true},
    {"checkpointL6v", "CheckpointL6v", 26, true, true},
    {"checkpointL6vi", "CheckpointL6vi", 27, false, true},
    {"checkpointL7i", "CheckpointL7i", 28, true, true},
    {"checkpointL7ii", "CheckpointL7ii", 29, true, true},
    {"checkpointL7iii", "CheckpointL7iii", 30, true, false},
    {"checkpointL7iv", "CheckpointL7iv", 31, true, true},
    {"checkpointL7v", "CheckpointL7v", 32, true, true},
    {"checkpointL7vi", "CheckpointL7vi", 33, true, true},
    {"checkpointL7vii", "CheckpointL7vii", 34, true, true},
    {"checkpointL7viii", "CheckpointL7viii", 35, false, true},
    {"checkpointL8i", "CheckpointL8i", 36, false, true},
    {"checkpointL8ii", "CheckpointL8ii", 37, false, true},
    {"checkpointL8iii", "CheckpointL8iii", 38, false, true},
    {"checkpointL8iv", "CheckpointL8iv", 39, false, true},
    {"checkpointL8v", "CheckpointL8v", 40, false, true},
    {"checkpointL8vi", "CheckpointL8vi", 41, false, true},
    {"checkpointl8i", "CheckpointL8i", 42, false, false},
    {"checkpointl8ii", "CheckpointL8ii", 43, false, false},
    {"checkpointl8iii", "CheckpointL8iii", 44, false, false},
    {"checkpointl8iv", "CheckpointL8iv", 45, false, false},
    {"checkpointl8v", "CheckpointL8v", 46, false, false},
    {"checkpointL101", "Checkpointl101", 47, true, true},
    {"checkpointL102", "Checkpointl102", 48, true, true},
    {"checkpointL103", "Checkpointl103", 49, true, true},
    {"checkpointL104", "Checkpointl104", 50, true, true},
    {"checkpointL105", "Checkpointl105", 51, true, true},
    {"checkpointL106", "Checkpointl106", 52, true, true},
    {"checkpointL107", "Checkpointl107", 53, true, true},
    {"checkpointL108", "Checkpointl108", 54, true, true},
    {"checkpointL109", "Checkpointl109", 55, true, true},
    {"checkpointL1010", "Checkpointl1010", 56, true, true},
    {"checkpointL1011", "Checkpointl1011", 57, true, true},
    {"checkpointL1012", "Checkpointl1012", 58, false, true},
};

}  // namespace kovel
