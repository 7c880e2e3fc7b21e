/*
 * Turns a signal, an SDL quit event, a direct call or a passed deadline into one answer that the
 * frame loop polls, and ends the process if the loop is too slow to return. The signal handler and
 * the event watch just set process-wide flags, which a watchdog thread polls too. Constructing a
 * guard clears those flags, so two must not live at once. Destroying it within the grace calls the
 * watchdog off.
 */
#include "engine/QuitGuard.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace kovel {

namespace {
// Set from the signal handler: only a lock-free atomic may be touched there.
std::atomic<int> g_signal{0};
std::atomic<bool> g_stop{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void onSignal(int sig) {
  g_signal.store(sig);
  g_stop.store(true);
}

int onEvent(void*, SDL_Event* e) {
  if (e->type == SDL_QUIT) g_stop.store(true);
  return 1;
}

void say(const char* text) { [[maybe_unused]] auto n = ::write(2, text, std::strlen(text)); }
}  // namespace

std::chrono::milliseconds QuitGuard::defaultGrace() {
  constexpr long kDefault = 800, kLeast = 100, kMost = 60000;
  const char* text = std::getenv("KOVEL_QUIT_GRACE_MS");
  if (!text || !*text) return std::chrono::milliseconds(kDefault);
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  // A value out of range gives the default, not the nearest limit: "50" gives 800, and so does
  // "900x".
  if (*end != '\0' || ms < kLeast || ms > kMost) return std::chrono::milliseconds(kDefault);
  return std::chrono::milliseconds(ms);
}

QuitGuard::QuitGuard(std::chrono::milliseconds grace) : grace_(grace) {
  // Cleared before the handlers go in, so that a signal arriving from then on is kept.
  g_signal.store(0);
  g_stop.store(false);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  // A closed terminal or session (SIGHUP) ends the game as a request to quit does.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
  watchdog_ = std::thread([this] { watch(); });
}

QuitGuard::~QuitGuard() {
  {
    // Set under the mutex, so that the watchdog cannot miss the wake between its test and its
    // wait.
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  wake_.notify_all();
  watchdog_.join();
  if (watchingWindow_) SDL_DelEventWatch(onEvent, nullptr);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) signal(sig, SIG_DFL);
}

void QuitGuard::setDeadline(double seconds) {
  using namespace std::chrono;
  auto at = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
  // Zero stands for no deadline, so zero or fewer seconds clears one set before.
  deadline_.store(seconds > 0 ? at.time_since_epoch().count() : 0);
}

bool QuitGuard::stopRequested() const {
  auto d = deadline_.load();
  return g_stop.load() || (d != 0 && std::chrono::steady_clock::now().time_since_epoch().count() >= d);
}

void QuitGuard::watchWindow() {
  if (!watchingWindow_) SDL_AddEventWatch(onEvent, nullptr);
  watchingWindow_ = true;
}

void QuitGuard::requestStop() { g_stop.store(true); }

void QuitGuard::watch() {
  using namespace std::chrono_literals;
  std::unique_lock lock(mutex_);
  // Poll for the request (a signal handler cannot notify a condition variable), then give the
  // loop its grace to return.
  while (!done_ && !stopRequested()) wake_.wait_for(lock, 20ms);
  if (done_) return;
  if (wake_.wait_for(lock, grace_, [this] { return done_; })) return;
  // SIGTERM (15) exits with 143, as shells report it; a request without a signal exits with 0.
  // _exit runs no destructors or exit handlers, which could hang in their turn.
  int sig = g_signal.load();
  say(sig ? "kovel: still running after the signal; quitting now\n"
          : "kovel: still running after the request to quit; quitting now\n");
  ::_exit(sig ? 128 + sig : 0);
}

}  // namespace kovel
