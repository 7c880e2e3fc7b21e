/*
 * Drives coroutine sequences for scripts through game time. A started run executes at once until
 * it waits, which brings it back through await_suspend to be queued by deadline, either in a wheel
 * of kSlots lists or, when too distant, in a heap. resumeDue then moves the cursor up to the
 * current time and resumes what is due. Runs live in reusable slots and are also linked into a
 * list headed in their owner, so the owner must stay alive while it has runs.
 */
#include "platform/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/Script.h"

namespace kovel {

Scheduler::Scheduler() : slotHead_(kSlots, kNone), slotTail_(kSlots, kNone) {}

Scheduler::~Scheduler() {
  for (std::uint32_t i = 0; i < runs_.size(); ++i)
    if (runs_[i].h) runs_[i].h.destroy();
}

void Scheduler::reserve(std::size_t runs) {
  runs_.reserve(runs);
  free_.reserve(runs);
  work_.reserve(runs);
  nodes_.reserve(runs);
  freeNodes_.reserve(runs);
  deferred_.reserve(runs);
}

void Scheduler::start(Script& owner, Sequence seq) {
  Sequence::handle h = seq.release();
  if (!h) return;
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(runs_.size());
    runs_.emplace_back();
  }
  Run& r = runs_[slot];
  r.h = h;
  r.owner = &owner;
  r.serial = nextSerial_++;
  r.running = false;
  r.endRequested = false;
  r.prev = kNone;
  r.next = owner.runHead_;
  if (owner.runHead_ != kNone) runs_[owner.runHead_].prev = slot;
  owner.runHead_ = slot;
  ++live_;
  // Set before the first resume, since a Wait finds its way back here through the promise.
  h.promise().scheduler = this;
  h.promise().slot = slot;
  resume(slot);
}

void Scheduler::suspend(std::uint32_t slot, Ticks delay) {
  Run& r = runs_[slot];
  // A wait of 0 still needs game time to move on: at time scale 0 every wait stands still.
  place({now_ + std::max<Ticks>(delay, 1), r.serial, frame_, slot, r.generation});
}

// Appends, so a slot's list keeps the order in which waits were queued.
void Scheduler::pushSlot(long long slot, const Due& d) {
  std::uint32_t n;
  if (!freeNodes_.empty()) {
    n = freeNodes_.back();
    freeNodes_.pop_back();
    nodes_[n] = {d, kNone};
  } else {
    n = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({d, kNone});
  }
  std::size_t i = static_cast<std::size_t>(slot) % kSlots;
  if (slotTail_[i] == kNone)
    slotHead_[i] = n;
  else
    nodes_[slotTail_[i]].next = n;
  slotTail_[i] = n;
}

void Scheduler::place(const Due& d) {
  // A deadline behind the cursor is moved up to it, as a passed slot is not visited again until
  // the wheel wraps: with the cursor at 10, slot 8 becomes 10.
  long long s = std::max(slotOf(d.deadline), cursor_);
  if (s - cursor_ < static_cast<long long>(kSlots)) {
    pushSlot(s, d);
  } else {
    far_.push_back(d);
    std::push_heap(far_.begin(), far_.end(), later);
  }
}

void Scheduler::resume(std::uint32_t slot) {
  runs_[slot].running = true;
  runs_[slot].h.resume();
  // `runs_` may have grown while the run executed (it may start other runs).
  Run& r = runs_[slot];
  r.running = false;
  if (r.h.done() || r.endRequested) finish(slot);
}

void Scheduler::finish(std::uint32_t slot) {
  Run& r = runs_[slot];
  // The error and owner are copied out first because end() destroys the promise and clears the
  // run.
  std::exception_ptr error = r.h.done() ? r.h.promise().error : nullptr;
  Script* owner = r.owner;
  end(slot);
  if (error && report_) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      report_(*owner, e.what());
    } catch (...) {
      report_(*owner, "unknown fault");
    }
  }
}

void Scheduler::unlink(std::uint32_t slot) {
  Run& r = runs_[slot];
  if (r.prev != kNone)
    runs_[r.prev].next = r.next;
  else
    r.owner->runHead_ = r.next;
  if (r.next != kNone) runs_[r.next].prev = r.prev;
  r.prev = r.next = kNone;
}

void Scheduler::end(std::uint32_t slot) {
  Run& r = runs_[slot];
  unlink(slot);
  Sequence::handle h = r.h;
  r.h = {};
  r.owner = nullptr;
  ++r.generation;  // waits still queued for this slot are now stale
  free_.push_back(slot);
  --live_;
  // Destroyed last: destructors in the coroutine frame may call back in, and by now the slot is
  // already unlinked and free.
  h.destroy();
}

void Scheduler::stopAll(Script& owner) {
  std::uint32_t slot = owner.runHead_;
  while (slot != kNone) {
    // Read before end(), which resets the links.
    std::uint32_t next = runs_[slot].next;
    if (runs_[slot].running)
      runs_[slot].endRequested = true;  // destroyed when it next suspends
    else
      end(slot);
    slot = next;
  }
}

// Must not be called from inside a run, because work_ is being iterated while runs resume.
void Scheduler::resumeDue() {
  deferred_.clear();
  const long long target = slotOf(now_);
  for (;;) {
    // Bring in the far waits that the wheel now reaches.
    while (!far_.empty() && slotOf(far_.front().deadline) < cursor_ + static_cast<long long>(kSlots)) {
      std::pop_heap(far_.begin(), far_.end(), later);
      Due d = far_.back();
      far_.pop_back();
      pushSlot(std::max(slotOf(d.deadline), cursor_), d);
    }
    if (cursor_ > target) break;
    std::size_t i = static_cast<std::size_t>(cursor_) % kSlots;
    if (slotHead_[i] != kNone) {
      // Taken out first: runs resumed now may wait into this same slot.
      for (std::uint32_t n = slotHead_[i]; n != kNone; n = nodes_[n].next) {
        work_.push_back(nodes_[n].due);
        freeNodes_.push_back(n);
      }
      slotHead_[i] = slotTail_[i] = kNone;
      if (!std::is_sorted(work_.begin(), work_.end(), earlier)) std::sort(work_.begin(), work_.end(), earlier);
      for (const Due& d : work_) {
        Run& r = runs_[d.slot];
        // If slot 3 ends at generation 5 and is reused at 6, a wait queued with 5 is skipped.
        if (r.generation != d.generation || !r.h || r.endRequested) continue;  // the run has ended
        // A wait begun in frame 7 is held until frame_ is at least 8, so a run cannot loop through
        // waits within one frame.
        if (d.deadline > now_ || d.frame >= frame_) {
          deferred_.push_back(d);  // not yet due, or began waiting in this frame
          continue;
        }
        resume(d.slot);
      }
      work_.clear();
    }
    if (cursor_ == target) break;
    ++cursor_;
  }
  // Placed only after the cursor has stopped, so overdue waits land in a slot that the next call
  // visits first.
  for (const Due& d : deferred_) place(d);
}

void Wait::await_suspend(Sequence::handle h) const {
  auto& p = h.promise();
  assert(p.scheduler && "a sequence must be started with Script::run");
  p.scheduler->suspend(p.slot, delay);
}

}  // namespace kovel
