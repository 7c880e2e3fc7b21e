#include "frontend/ScrollingTexture.h"

#include "platform/Rendering.h"
#include "platform/SceneFault.h"
#include "platform/World.h"

namespace kovel {

// The offset goes on accumulating while the renderer is off, so the texture jumps to where it
// would be when the renderer comes back.
void ScrollingTexture::lateUpdate() {
  uvOffset += Animationspeed * static_cast<float>(world().frameTime());
  auto* renderer = object().get<MeshRenderer>();
  if (!renderer) throw SceneFault("Animationtexture on " + object().path() + " needs a shape to scroll");
  if (renderer->enabled) renderer->setTextureOffset(uvOffset);
}

}  // namespace kovel
