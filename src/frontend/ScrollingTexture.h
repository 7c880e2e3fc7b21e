#pragma once
// Scrolling texture: slides the main texture of the object's renderer at a constant speed.
#include "platform/Math.h"
#include "platform/Script.h"

namespace kovel {

class ScrollingTexture : public Script {
 public:
  static constexpr const char* kTypeName = "Animationtexture";

  Vec2 Animationspeed{-0.5f, 0.0f};  // texture widths and heights per second
  Vec2 uvOffset{0.0f, 0.0f};         // accumulated, never wrapped

  void lateUpdate() override;
};

}  // namespace kovel
