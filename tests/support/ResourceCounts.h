#pragma once

#include <cstddef>
#include <ostream>

namespace tallo::test {

// What this process holds. Counted one by one, since Wine's own counters always give 0.
struct ResourceCounts {
  static ResourceCounts Now();
  bool operator==(const ResourceCounts&) const = default;

  size_t gdiObjects = 0;
  size_t handles = 0;
  size_t heapBlocks = 0;
  size_t heapBytes = 0;
};

std::ostream& operator<<(std::ostream& out, const ResourceCounts& counts);

size_t CountGdiObjects();

}  // namespace tallo::test
