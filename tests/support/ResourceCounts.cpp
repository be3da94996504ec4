#include "support/ResourceCounts.h"

#include <malloc.h>
#include <windows.h>

#include <algorithm>
#include <span>

namespace tallo::test {
namespace {

ptrdiff_t SizeOf(void* block) { return block ? _msize(block) : 0; }

}  // namespace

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

AllocationMeter::AllocationMeter(HMODULE module)
    : swaps{
          SWAP_IMPORT(module, malloc, [this](auto real, size_t size) { return Count(real(size)); }),
          SWAP_IMPORT(module, calloc, [this](auto real, auto... sizes) { return Count(real(sizes...)); }),
          SWAP_IMPORT(module, realloc,
                      [this](auto real, void* block, size_t size) {
                        growth -= SizeOf(block);
                        return Count(real(block, size));
                      }),
          SWAP_IMPORT(module, free,
                      [this](auto real, void* block) {
                        growth -= SizeOf(block);
                        real(block);
                      }),
      } {}

void* AllocationMeter::Count(void* block) {
  growth += SizeOf(block);
  return block;
}

}  // namespace tallo::test
