#include <gtest/gtest.h>

#include "core/ScopedLock.h"
#include "core/StdAfx.h"

namespace tallo::test {
namespace {

TEST(ScopedLock, IsLeftOnceAfterAnEarlyUnlock) {
  CriticalSection section;
  const ScopedLock outer(section);
  {
    ScopedLock inner(section);
    EXPECT_EQ(section.get()->RecursionCount, 2);
    inner.Unlock();
    inner.Unlock();
    EXPECT_EQ(section.get()->RecursionCount, 1);
  }
  { const ScopedLock toTheEnd(section); }
  EXPECT_EQ(section.get()->RecursionCount, 1);
}

TEST(AllocationDeathTest, FailureEndsTheProcessWithItsSite) {
  EXPECT_DEATH(CheckedAllocate(PTRDIFF_MAX), R"(assert failed core/StdAfx:486 \(50331651\))");
  MallocPtr<char> block = CheckedAllocate(1);
  EXPECT_DEATH(CheckedReallocate(block, PTRDIFF_MAX), "assert failed core/StdAfx:493 ");
}

}  // namespace
}  // namespace tallo::test
