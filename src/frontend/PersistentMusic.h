#pragma once
// Keeps one menu music object alive across scene loads, so the music plays on from scene to
// scene. The music object is the one tagged "audio"; a scene that brings a second one along
// (the menu opened again) loses its own at the end of its first frame.
#include "platform/Script.h"

namespace kovel {

class PersistentMusic : public Script {
 public:
  static constexpr const char* kTypeName = "DoNotDestroyMusic";

  void awake() override;
};

}  // namespace kovel
