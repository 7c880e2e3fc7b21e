#include "platform/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/Script.h"

namespace kovel {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (std::uint32_t i = 0; i < runs_.size(); ++i)
    if (runs_[i].h) runs_[i].h.destroy();
}

void Scheduler::reserve(std::size_t runs) {
  runs_.reserve(runs);
  free_.reserve(runs);
  heap_.reserve(runs);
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
  h.promise().scheduler = this;
  h.promise().slot = slot;
  resume(slot);
}

void Scheduler::suspend(std::uint32_t slot, Ticks delay) {
  Run& r = runs_[slot];
  // A wait of 0 still needs game time to move on: at time scale 0 every wait stands still.
  heap_.push_back({now_ + std::max<Ticks>(delay, 1), r.serial, frame_, slot, r.generation});
  std::push_heap(heap_.begin(), heap_.end(), later);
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
  h.destroy();
}

void Scheduler::stopAll(Script& owner) {
  std::uint32_t slot = owner.runHead_;
  while (slot != kNone) {
    std::uint32_t next = runs_[slot].next;
    if (runs_[slot].running)
      runs_[slot].endRequested = true;  // destroyed when it next suspends
    else
      end(slot);
    slot = next;
  }
}

void Scheduler::resumeDue() {
  deferred_.clear();
  while (!heap_.empty() && heap_.front().deadline <= now_) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    Due d = heap_.back();
    heap_.pop_back();
    if (runs_[d.slot].generation != d.generation || !runs_[d.slot].h) continue;
    if (runs_[d.slot].endRequested) continue;
    if (d.frame >= frame_) {
      deferred_.push_back(d);  // began waiting in this frame: a later frame resumes it
      continue;
    }
    resume(d.slot);
  }
  for (const Due& d : deferred_) {
    heap_.push_back(d);
    std::push_heap(heap_.begin(), heap_.end(), later);
  }
}

void Wait::await_suspend(Sequence::handle h) const {
  auto& p = h.promise();
  assert(p.scheduler && "a sequence must be started with Script::run");
  p.scheduler->suspend(p.slot, delay);
}

}  // namespace kovel
