#include "util/string/Encoding.h"

#include <gtest/gtest.h>

namespace tallo::test {
namespace {

TEST(Encoding, ConvertsAndReplacesMalformedText) {
  EXPECT_EQ(WideToUtf8(L"\xE9\xD800"), "\xC3\xA9\xEF\xBF\xBD");
  EXPECT_EQ(WideToUtf8(nullptr), "");
  EXPECT_EQ(Utf8ToWide("\xC3\xA9\xFF"), L"\xE9\xFFFD");
  EXPECT_EQ(Utf8ToWide(std::string("a\0b", 3)), L"a");
}

TEST(Encoding, MultiByteToWideAlloc) {
  const struct {
    const char* name;
    UINT codePage;
    const char* text;
    size_t length;
    std::wstring expected;
  } cases[] = {
      {"0 is UTF-8", 0, "\xC3\xA9", kUpToNul, L"\xE9"},
      {"counted", 0, "abc", 2, L"ab"},
      {"empty", 0, "", 0, L""},
      {"embedded NUL", 0, "a\0b", 3, L"a"},
      {"another code page", 1251, "\xC0", 1, L"\x410"},
      {"an unknown one falls back to ANSI", 12345, "abc", 3, L"abc"},
  };
  for (const auto& c : cases) {
    size_t length = 99;
    EXPECT_EQ(MultiByteToWideAlloc(c.codePage, c.text, c.length, &length).get(), c.expected) << c.name;
    EXPECT_EQ(length, c.expected.size()) << c.name;
  }
  EXPECT_EQ(MultiByteToWideAlloc(0, nullptr, 0, nullptr), nullptr);
}

}  // namespace
}  // namespace tallo::test
