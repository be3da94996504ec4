#pragma once

#include <atomic>
#include <cstddef>

#include "support/ImportSwap.h"

namespace tallo::test {

// What this process holds. Counted one by one, since Wine's own counters always give 0.
struct ResourceCounts {
  static ResourceCounts Now();

  size_t gdiObjects = 0;
  size_t handles = 0;
  size_t heapBlocks = 0;
  size_t heapBytes = 0;
};

size_t CountGdiObjects();

// Follows a module's own calls of malloc and its kin, for a scope. That is exact, which a walk of the heap
// is not where the allocator pools small blocks: Wine 10 shows each pool as one block, full or empty.
class AllocationMeter {
 public:
  explicit AllocationMeter(HMODULE module);

  // The bytes allocated, less the bytes freed.
  ptrdiff_t Growth() const { return growth; }

 private:
  void* Count(void* block);

  std::atomic<ptrdiff_t> growth = 0;
  const ImportSwap swaps[4];
};

}  // namespace tallo::test
