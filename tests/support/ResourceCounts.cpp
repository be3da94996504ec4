#include "support/ResourceCounts.h"

#include <windows.h>

#include <algorithm>
#include <span>

namespace tallo::test {

size_t CountGdiObjects() {
  size_t count = 0;
  for (uintptr_t value = 1; value <= 0xFFFF; ++value) {
    count += GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0;
  }
  return count;
}

ResourceCounts ResourceCounts::Now() {
  ResourceCounts counts{.gdiObjects = CountGdiObjects()};
  // Handle values are reused from the lowest up, so a leak shows within this range.
  for (uintptr_t value = 4; value <= 0x4000; value += 4) {
    DWORD flags;
    counts.handles += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != 0;
  }

  HANDLE heaps[32];
  for (const HANDLE heap :
       std::span(heaps, std::min<size_t>(GetProcessHeaps(std::size(heaps), heaps), std::size(heaps)))) {
    HeapLock(heap);
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
      if (!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)) continue;
      ++counts.heapBlocks;
      counts.heapBytes += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return counts;
}

std::ostream& operator<<(std::ostream& out, const ResourceCounts& counts) {
  return out << counts.gdiObjects << " GDI objects, " << counts.handles << " handles, " << counts.heapBytes
             << " bytes in " << counts.heapBlocks << " heap blocks";
}

}  // namespace tallo::test
