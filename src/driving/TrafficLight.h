#pragma once
// A traffic light's lamps lit one after the other, for show: red, yellow, green, 5 s each,
// for as long as the light's object stays shown. Nothing reads which lamp is lit. The lamps
// differ in place (red at the top, yellow in the middle, green at the bottom) and in shape, so
// the state reads without colour; with the stored setting below at 1, each lamp also shows its
// rim, a white ring round the lit face.
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sequence.h"

namespace kovel {

// Stored setting (int): 1 draws the lights' high-contrast faces; 0 or absent, the standard ones.
inline constexpr const char* kHighContrastLightsKey = "HighContrastLights";

class TrafficLight : public Script {
 public:
  static constexpr const char* kTypeName = "lIGHTS";

  Ref<Object> Red;
  Ref<Object> Green;
  Ref<Object> Yellow;
  RefList<Object> Rims;  // the high-contrast rims, one per lamp; may be empty

  void start() override;
  // One cycle; its last step starts the next, so red comes on in the frame green goes out.
  Sequence LightingSettings();
};

}  // namespace kovel
