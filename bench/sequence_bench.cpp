// The sequence scheduler under load: 100,000 live runs waiting, one frame resuming 10,000 of
// them (each then ends) and starting 10,000 new ones; against a baseline of the same work done
// with per-frame callbacks held in std::function.
//
// Reports ns per resumption and heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "platform/Scheduler.h"
#include "platform/Script.h"

namespace {
std::atomic<long long> gAllocations{0};
}
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace kovel {
namespace {

constexpr int kLive = 100'000;
constexpr int kPerFrame = 10'000;
constexpr int kFramesWaited = kLive / kPerFrame;  // each run waits this many frames, then ends
constexpr Ticks kFrame = 16'667;

class Owner : public Script {
 public:
  static constexpr const char* kTypeName = "Owner";
  long long work = 0;
  Sequence Once() {
    co_await wait(ticksToSeconds(kFrame * kFramesWaited));
    ++work;
  }
};

void BM_SequenceFrame(benchmark::State& state) {
  Scheduler scheduler;
  scheduler.reserve(kLive + kPerFrame);
  Owner owner;
  Ticks now = 0;
  std::uint64_t frame = 1;
  scheduler.setClock(now, frame);
  // Fill: kPerFrame runs started in each of the last kFramesWaited frames.
  for (int f = 0; f < kFramesWaited; ++f) {
    for (int i = 0; i < kPerFrame; ++i) scheduler.start(owner, owner.Once());
    now += kFrame;
    scheduler.setClock(now, ++frame);
    scheduler.resumeDue();
  }
  // Warm the frame pool and the heap to steady state.
  for (int f = 0; f < 3 * kFramesWaited; ++f) {
    scheduler.resumeDue();
    for (int i = 0; i < kPerFrame; ++i) scheduler.start(owner, owner.Once());
    now += kFrame;
    scheduler.setClock(now, ++frame);
  }
  long long allocations = 0, frames = 0, resumed = 0;
  double resumeSeconds = 0;
  for (auto _ : state) {
    long long before = gAllocations.load();
    long long workBefore = owner.work;
    auto t0 = std::chrono::steady_clock::now();
    scheduler.resumeDue();
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kPerFrame; ++i) scheduler.start(owner, owner.Once());
    allocations += gAllocations.load() - before;
    resumed += owner.work - workBefore;
    resumeSeconds += std::chrono::duration<double>(t1 - t0).count();
    ++frames;
    now += kFrame;
    scheduler.setClock(now, ++frame);
  }
  state.counters["live_runs"] = static_cast<double>(scheduler.liveRuns());
  state.counters["ns_per_resumption"] = resumeSeconds * 1e9 / static_cast<double>(resumed);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  scheduler.stopAll(owner);
}
BENCHMARK(BM_SequenceFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

// The baseline: per-frame callbacks in std::function, each polled every frame until due.
void BM_CallbackFrame(benchmark::State& state) {
  struct Pending {
    Ticks due;
    std::function<void()> done;
  };
  std::vector<Pending> pending;
  pending.reserve(kLive + kPerFrame);
  long long work = 0;
  Ticks now = 0;
  auto add = [&] {
    // Captures enough to hold a run's state, as a sequence frame does.
    long long* w = &work;
    Ticks started = now;
    pending.push_back({now + kFrame * kFramesWaited, [w, started] { *w += started >= 0; }});
  };
  for (int f = 0; f < kFramesWaited; ++f) {
    for (int i = 0; i < kPerFrame; ++i) add();
    now += kFrame;
  }
  long long allocations = 0, frames = 0, called = 0;
  double callSeconds = 0;
  for (auto _ : state) {
    long long before = gAllocations.load();
    long long workBefore = work;
    auto t0 = std::chrono::steady_clock::now();
    // Each frame every callback is called; those that are due finish and leave.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      if (pending[i].due <= now) {
        pending[i].done();
      } else {
        if (keep != i) pending[keep] = std::move(pending[i]);
        ++keep;
      }
    }
    pending.resize(keep);
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kPerFrame; ++i) add();
    allocations += gAllocations.load() - before;
    called += work - workBefore;
    callSeconds += std::chrono::duration<double>(t1 - t0).count();
    ++frames;
    now += kFrame;
  }
  state.counters["ns_per_finished_callback"] = callSeconds * 1e9 / static_cast<double>(called);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_CallbackFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace kovel

BENCHMARK_MAIN();
