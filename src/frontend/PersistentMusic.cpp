#include "frontend/PersistentMusic.h"

#include <algorithm>

#include "platform/World.h"

namespace kovel {

void PersistentMusic::awake() {
  // A music object already on its way out is not counted: two music objects waking in one
  // scene would otherwise both leave, and the game would have none.
  auto music = world().findAllWithTag("audio");
  auto staying = std::count_if(music.begin(), music.end(), [](Object* o) { return !o->removalRequested(); });
  if (staying >= 2) object().remove();
  object().keepAcrossLoads();
}

}  // namespace kovel
