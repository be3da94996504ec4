#include "util/string/GrowBuffer.h"

#include <gtest/gtest.h>

#include "support/ImportSwap.h"

namespace tallo::test {
namespace {

TEST(GrowBuffer, DoublesFromSixteenAndKeepsItsContents) {
  GrowBuffer buffer;
  buffer.Append("abc", 3, 1);
  EXPECT_EQ(buffer.capacity, 16u);
  buffer.Append("defghijklmnopq", 14, 1);
  EXPECT_EQ(buffer.capacity, 32u);
  EXPECT_EQ(std::string_view(buffer.data.get(), buffer.count), "abcdefghijklmnopq");
  buffer.Reserve(100, 1);
  EXPECT_EQ(buffer.capacity, 117u);
}

TEST(GrowBuffer, DetachWideTerminatesAndEmpties) {
  GrowBuffer buffer;
  EXPECT_STREQ(buffer.DetachWide().get(), L"");
  buffer.Append(L"0123456789abcdef", 16, sizeof(wchar_t));
  EXPECT_STREQ(buffer.DetachWide().get(), L"0123456789abcdef");
  EXPECT_TRUE(!buffer.data && buffer.capacity == 0 && buffer.count == 0);
}

TEST(GrowBuffer, StaysAsItWasWhenItCannotGrow) {
  GrowBuffer buffer;
  buffer.Append(L"ab", 2, sizeof(wchar_t));
  EXPECT_THROW(buffer.Reserve(SIZE_MAX - 1, sizeof(wchar_t)), std::bad_alloc);
  {
    const auto noMemory = FAIL_IMPORT(ThisProgram(), realloc, nullptr, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_THROW(buffer.Reserve(100, sizeof(wchar_t)), std::bad_alloc);
  }
  EXPECT_STREQ(buffer.DetachWide().get(), L"ab");
}

}  // namespace
}  // namespace tallo::test
