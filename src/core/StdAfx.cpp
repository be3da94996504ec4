#include "core/StdAfx.h"

#include <algorithm>
#include <cstdio>

namespace tallo {

void AssertionFailed(AssertionSite site) noexcept {
  constexpr int kReportTag = 50331651;
  std::fprintf(stderr, "\nassert failed %s:%d (%d)\n", site.source, site.line, kReportTag);
  std::fflush(stderr);
  std::abort();
}

bool TryReallocate(MallocPtr<char>& block, size_t size) noexcept {
  char* const old = block.release();
  // A size of 0 would free the block.
  char* const resized = static_cast<char*>(std::realloc(old, std::max<size_t>(size, 1)));
  block.reset(resized ? resized : old);
  return resized != nullptr;
}

MallocPtr<char> CheckedAllocate(size_t size) noexcept {
  MallocPtr<char> block = TryAllocate<char>(size);
  Assert(block != nullptr, assertion::kAllocation);
  return block;
}

void CheckedReallocate(MallocPtr<char>& block, size_t size) noexcept {
  Assert(TryReallocate(block, size), assertion::kReallocation);
}

}  // namespace tallo
