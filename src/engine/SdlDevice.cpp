#include "engine/SdlDevice.h"

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

constexpr auto kOpenerPatience = std::chrono::seconds(2);

// The desktop's opener, started with the address as its one argument and no shell between. Its
// exit status says whether it found a program to show the page; one still running after a
// moment has handed the page over, and is waited for on a thread of its own.
bool runOpener(const std::string& url) {
  const char* path = std::getenv("PATH");
  if (!findOnPath("xdg-open", path ? path : "")) return false;
  std::string program = "xdg-open", address = url;
  std::vector<char*> argv = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  const auto until = std::chrono::steady_clock::now() + kOpenerPatience;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace
#endif

bool SdlDevice::openUrl(const std::string& url) {
#if defined(__linux__) && !defined(__ANDROID__)
  return runOpener(url);
#elif defined(__EMSCRIPTEN__)
  // The shipped pages are served beside the game's page, in pages/: a new tab opens them there.
  const std::string shipped = "file:///assets/pages/";
  std::string address = url.rfind(shipped, 0) == 0 ? "pages/" + url.substr(shipped.size()) : url;
  return SDL_OpenURL(address.c_str()) == 0;
#else
  return SDL_OpenURL(url.c_str()) == 0;
#endif
}

}  // namespace kovel
