#pragma once
// A traffic light's lamps lit one after the other, for show: red, yellow, green, 5 s each,
// for as long as the light's object stays shown. Nothing reads which lamp is lit.
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Sequence.h"

namespace kovel {

class lIGHTS : public Script {
 public:
  static constexpr const char* kTypeName = "lIGHTS";

  Ref<Object> Red;
  Ref<Object> Green;
  Ref<Object> Yellow;

  void start() override;
  // One cycle; its last step starts the next, so red comes on in the frame green goes out.
  Sequence LightingSettings();
};

}  // namespace kovel
