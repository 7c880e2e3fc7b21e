#pragma once
// Timed sequences: C++20 coroutines that wait in game time.
//
//   Sequence StartButton() {
//     hide(...);
//     co_await wait(5.0);
//     ...
//   }
//   run(StartButton());
//
// A Sequence is lazily started: nothing runs until a script's run() takes it, which runs it at
// once up to its first wait, inside the caller. The run then belongs to that script and ends
// with it (object hidden or removed, scene unloaded, stopAllSequences()).
//
// Compiler traps seen with g++ 12: pass coroutine parameters by value; never write a capturing
// lambda that is itself a coroutine.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/Time.h"

namespace kovel {

class Script;
class Scheduler;

// Coroutine frames come from a free-list pool so that starting runs does not reach the heap in
// steady state. Main thread only.
void* allocateSequenceFrame(std::size_t bytes);
void freeSequenceFrame(void* p, std::size_t bytes);

class Sequence {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    static void* operator new(std::size_t n) { return allocateSequenceFrame(n); }
    static void operator delete(void* p, std::size_t n) { freeSequenceFrame(p, n); }
  };
  using handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Sequence() {
    if (h_) h_.destroy();
  }
  handle release() { return std::exchange(h_, {}); }

 private:
  explicit Sequence(handle h) : h_(h) {}
  handle h_;
};

// co_await wait(seconds): resumes once that much game time has passed, never in the frame in
// which the wait began (so wait(0) defers the rest to a later frame).
struct Wait {
  Ticks delay;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::handle h) const;
  void await_resume() const noexcept {}
};
inline Wait wait(double seconds) { return Wait{secondsToTicks(seconds)}; }

}  // namespace kovel
