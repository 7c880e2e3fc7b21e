// The web build's link with the page around it, below the game: the device's motion and its
// vibration, which the page's events give and SDL does not read.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/WebPage.h"

namespace kovel {
namespace {
float g_tilt = 0;
bool g_tiltSeen = false;
}  // namespace

bool pageTilt(float& sideways) {
  sideways = g_tilt;
  return g_tiltSeen;
}

void pageVibrate(int ms) {
  EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, ms);
}

}  // namespace kovel

extern "C" {
// The page's motion events: the sideways acceleration in m/s^2.
EMSCRIPTEN_KEEPALIVE void kovel_tilt(float sideways) {
  kovel::g_tilt = sideways;
  kovel::g_tiltSeen = true;
}
}
#endif
