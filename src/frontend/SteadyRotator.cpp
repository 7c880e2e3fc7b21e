/*
 * Scales each turn by frame time, keeping speed frame-rate independent.
 */
#include "frontend/SteadyRotator.h"

#include "platform/World.h"

namespace kovel {

void SteadyRotator::update() { object().turnY(speed * static_cast<float>(world().frameTime())); }

}  // namespace kovel
