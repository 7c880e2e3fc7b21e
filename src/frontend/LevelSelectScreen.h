#pragma once
// Level selection: unlocks the level buttons whose levels were completed, and leads on to the
// driving scene with the chosen level number, or back to the main menu.
#include <cstdint>
#include <string>
#include <vector>

#include "driving/LevelState.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"
#include "platform/Widgets.h"

namespace kovel {

class LinkNote;

class LevelSelectScreen : public Script {
 public:
  static constexpr const char* kTypeName = "levelselection1";

  Ref<Sound> music;  // the scene's; no handler uses it
  // The level number the driving scene plays: the game's one static level number.
  static inline std::int32_t& LevelNO = ::kovel::LevelNO;
  // Entry i is unlocked by the stored key "levels" + i, which finishing level i stores: the
  // scene wires it to the tile of the level after i in its series, and leaves it empty where
  // none follows (free drive, the third series' last). Each carries a button and, as child 0,
  // its lock mark.
  RefList<Object> LevelButton;
  Ref<Object> levelpanel;  // the scene's; no handler uses it
  Ref<Object> Loading;
  Ref<Text> lockedHint;  // "Finish lesson N to open this one", shown after a press on a locked tile
  // The card shown when no browser could be started for a link, and the line that says which
  // page a link opened. Either may be left empty.
  Ref<Object> LinkCard;
  Ref<LinkNote> linkNote;

  // The unlock pass.
  void start() override;
  // Moves shaking tiles and takes the hint away when its time is up.
  void update() override;

  void selectLevel(int Level);
  void FreeMode(int n);
  void backbutton();
  // Opens the link the button names by its key in the link table (GameLinks.h), or an
  // address the button passes; only http and https addresses and the game's pages open.
  void Adds(std::string url);
  // A press on a locked tile (its onRefused): the tile shakes and the hint names the lesson
  // that opens it. `level` is that lesson as the tiles show it (its level number + 1), so the
  // tile is entry `level` - 1; in the first two series it is the tile's own level number.
  void locked(int level);

  Sequence Delay();
  Sequence BackbtnDelay();

  static constexpr double kShakeSeconds = 0.4;
  static constexpr double kHintSeconds = 3.0;

 private:
  struct Shake {
    ObjectId tile;
    Vec2 restOffset;  // where the tile sits when still
    Ticks started;
  };
  void hideHint();
  std::vector<Shake> shakes_;
  Ticks hintUntil_ = -1;  // game time the hint goes away; negative while it is not shown
};

}  // namespace kovel
