// Free-list pool for coroutine frames, in 64-byte size classes up to 4 KiB.
#include <array>
#include <cstddef>
#include <new>
#include <vector>

#include "platform/Sequence.h"

namespace kovel {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;

// The link is written into the freed block itself, so the lists need no memory of their own.
struct FreeNode {
  FreeNode* next;
};

struct Pool {
  std::array<FreeNode*, kClasses> heads{};
  ~Pool() {
    for (FreeNode*& h : heads)
      while (h) {
        FreeNode* n = h->next;
        ::operator delete(static_cast<void*>(h));
        h = n;
      }
  }
};

Pool& pool() {
  static Pool p;
  return p;
}

// Rounds up to whole granules: 200 bytes give (200 + 63) / 64 = class 4, a 256-byte block.
std::size_t sizeClass(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule; }

}  // namespace

void* allocateSequenceFrame(std::size_t bytes) {
  std::size_t c = sizeClass(bytes);
  if (c >= kClasses) return ::operator new(bytes);
  FreeNode*& head = pool().heads[c];
  if (head) {
    FreeNode* n = head;
    head = n->next;
    return n;
  }
  // Takes the full size of the class, since a later frame of another length in the same class may
  // reuse the block.
  return ::operator new(c * kGranule);
}

// The size must be the one the block was allocated with, because it alone decides between a list
// and the heap.
void freeSequenceFrame(void* p, std::size_t bytes) {
  std::size_t c = sizeClass(bytes);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<FreeNode*>(p);
  n->next = pool().heads[c];
  pool().heads[c] = n;
}

}  // namespace kovel
