#pragma once
// Level selection: unlocks the level buttons whose levels were completed, and leads on to the
// driving scene with the chosen level number, or back to the main menu.
#include <cstdint>
#include <string>

#include "driving/LevelState.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sound.h"

namespace kovel {

class levelselection1 : public Script {
 public:
  static constexpr const char* kTypeName = "levelselection1";

  Ref<Sound> music;  // the scene's; no handler uses it
  // The level number the driving scene plays: the game's one static level number.
  static inline std::int32_t& LevelNO = ::kovel::LevelNO;
  // Entry i is unlocked by the stored key "levels" + i; each carries a button and, as child 0,
  // its lock mark.
  RefList<Object> LevelButton;
  Ref<Object> levelpanel;  // the scene's; no handler uses it
  Ref<Object> Loading;

  // The unlock pass.
  void start() override;

  void selectLevel(int Level);
  void FreeMode(int n);
  void backbutton();
  // Opens the address the button passes; only http and https addresses open.
  void Adds(std::string url);

  Sequence Delay();
  Sequence BackbtnDelay();
};

}  // namespace kovel
