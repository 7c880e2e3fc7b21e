#pragma once
// Counts the allocations a program's thread makes through operator new, for GameSetup's
// allocationCount (the frame benchmark's "allocs" column, the UI's allocation test). It replaces
// the global allocation functions: include it in exactly one file of a program that counts.
#include <atomic>
#include <cstdlib>
#include <new>

namespace kovel::counted {
inline std::atomic<long long> allocations{0};
// Only the threads that ask are counted (the renderer's threads are the driver's, not ours).
inline thread_local bool counting = false;
inline long long count() { return allocations.load(std::memory_order_relaxed); }
}  // namespace kovel::counted

// The matching deletes free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (kovel::counted::counting) kovel::counted::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The non-throwing forms too, so that every form frees what its own allocated (the sanitizers
// check that).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (kovel::counted::counting) kovel::counted::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
