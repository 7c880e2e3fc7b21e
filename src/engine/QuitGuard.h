#pragma once
// Ends the game on time whatever a frame costs. SIGTERM, SIGINT and SIGHUP, a closed window (SDL_QUIT)
// and the --quit-after deadline ask the frame loop to stop; if the game has not ended within the
// grace (a frame stuck in the renderer, a slow shutdown of the GL driver) the process exits from
// a watchdog thread. Stored settings are committed by the store's writer within moments of
// being written (what waits on a lock is written on closing, within a bound shorter than the
// grace) and the game's trace is flushed line by line, so nothing is lost by that exit.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kovel {

class QuitGuard {
 public:
  // Install before SDL is initialised, so SDL keeps these signal handlers rather than its own.
  explicit QuitGuard(std::chrono::milliseconds grace = defaultGrace());
  // 800 ms, or KOVEL_QUIT_GRACE_MS (100 to 60000) for a machine too slow or busy to wind the
  // renderer down in that time (a sanitizer build on a loaded machine).
  static std::chrono::milliseconds defaultGrace();
  ~QuitGuard();  // the loop has returned: the watchdog stands down
  QuitGuard(const QuitGuard&) = delete;
  QuitGuard& operator=(const QuitGuard&) = delete;

  // Once SDL's events are up: a closed window counts as a request from the moment it is pumped.
  void watchWindow();

  // The loop is to stop `seconds` from now (--quit-after, counted from the first frame).
  void setDeadline(double seconds);

  // A signal, a closed window or the deadline asked the loop to stop.
  bool stopRequested() const;
  void requestStop();

 private:
  void watch();
  std::atomic<std::chrono::steady_clock::rep> deadline_{0};  // ticks since the epoch, 0 for none
  std::chrono::milliseconds grace_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool watchingWindow_ = false;
  std::thread watchdog_;
};

}  // namespace kovel
