#pragma once
// Owns every live run of every timed sequence and resumes them when their waits have passed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Sequence.h"
#include "platform/Time.h"

namespace kovel {

class Script;

class Scheduler {
 public:
  static constexpr std::uint32_t kNone = ~0u;

  // Reports a run that ended on a fault: the owner and the fault's text.
  using FaultReporter = std::function<void(Script& owner, const std::string& what)>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void setFaultReporter(FaultReporter r) { report_ = std::move(r); }

  // Runs the sequence at once up to its first wait; it then belongs to `owner`.
  void start(Script& owner, Sequence seq);
  // Ends every run owned by `owner`. A run that is executing right now ends at its next wait.
  void stopAll(Script& owner);

  // Called by the frame loop: the clock that waits read, and the frame number.
  void setClock(Ticks gameTime, std::uint64_t frame) {
    now_ = gameTime;
    frame_ = frame;
  }
  // Resumes every run whose wait has passed and that did not begin waiting in this frame,
  // earliest deadline first, older runs first among equal deadlines.
  void resumeDue();

  std::size_t liveRuns() const { return live_; }
  void reserve(std::size_t runs);

  // Used by Wait.
  void suspend(std::uint32_t slot, Ticks delay);

 private:
  struct Run {
    Sequence::handle h;
    Script* owner = nullptr;
    std::uint64_t serial = 0;
    std::uint32_t generation = 0;
    std::uint32_t prev = kNone;  // the owner's runs form a list through these
    std::uint32_t next = kNone;
    bool running = false;
    bool endRequested = false;
  };
  struct Due {
    Ticks deadline;
    std::uint64_t serial;
    std::uint64_t frame;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  static bool later(const Due& a, const Due& b) {
    return a.deadline != b.deadline ? a.deadline > b.deadline : a.serial > b.serial;
  }
  static bool earlier(const Due& a, const Due& b) { return later(b, a); }

  // Waits sit in a timing wheel of slots of 2^kSlotShift ticks (about 1 ms), kSlots of them
  // ahead of the cursor (about 4 s); later deadlines wait in a heap until they come in range.
  static constexpr int kSlotShift = 10;
  static constexpr std::size_t kSlots = 4096;
  static long long slotOf(Ticks t) { return t >> kSlotShift; }
  void place(const Due& d);

  void resume(std::uint32_t slot);
  void finish(std::uint32_t slot);
  void end(std::uint32_t slot);
  void unlink(std::uint32_t slot);

  std::vector<Run> runs_;
  std::vector<std::uint32_t> free_;
  // Each slot is a list through a shared pool of nodes, so no slot holds memory of its own.
  struct Node {
    Due due;
    std::uint32_t next;
  };
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> freeNodes_;
  std::vector<std::uint32_t> slotHead_, slotTail_;
  void pushSlot(long long slot, const Due& d);
  std::vector<Due> far_;   // min-heap by deadline
  std::vector<Due> work_;  // the slot being resumed
  std::vector<Due> deferred_;
  long long cursor_ = 0;   // the first slot not yet wholly resumed
  std::uint64_t nextSerial_ = 1;
  std::size_t live_ = 0;
  Ticks now_ = 0;
  std::uint64_t frame_ = 0;
  FaultReporter report_;
};

}  // namespace kovel
