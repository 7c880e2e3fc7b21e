#pragma once
// The story levels' health bar: a slider whose fill image takes its colour from a gradient,
// full health at 1, an empty bar at 0, and its length from the slider's share of its range.
#include "platform/Gradient.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Widgets.h"

namespace kovel {

class Healthbar : public Script {
 public:
  static constexpr const char* kTypeName = "Healthbar";

  Ref<Slider> slider;  // its minimum comes from the scene (normally 0)
  Gradient gradient;
  Ref<Image> fill;     // the slider's fill image, filled horizontally

  // Makes `health` the full bar and shows it full.
  void setMaxHealth(int health);
  // Shows `health`; the slider keeps it within its range, so below the minimum is an empty bar.
  void Sethealth(int health);
};

}  // namespace kovel
