#include "engine/SdlDevice.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/InputDevices.h"

namespace kovel {

bool findOnPath(const std::string& name, const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

void SdlDevice::vibrate() {
  ++vibrations_;
  input_.rumble(220);
}

bool SdlDevice::openUrl(const std::string& url) {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* path = std::getenv("PATH");
  if (!findOnPath("xdg-open", path ? path : "")) return false;
#endif
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace kovel
