#include "frontend/camerarotator.h"

#include "platform/World.h"

namespace kovel {

// Scaled by frame time: at speed 90, a 0.02 s frame turns 1.8 degrees.
void camerarotator::update() { object().turnY(speed * static_cast<float>(world().frameTime())); }

}  // namespace kovel
