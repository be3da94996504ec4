#include <gtest/gtest.h>

#include "util/bencode/BencSerializer.h"

namespace tallo::test {
namespace {

using namespace std::literals;

bool ParseInto(BencValue& value, std::string_view text) {
  BencParser parser(text.data(), text.size());
  return value.Parse(parser);
}

std::string Serialize(const BencValue& value) {
  GrowBuffer out;
  SerializeBenc(out, value);
  return {out.data.get(), out.data.get() + out.count};
}

TEST(Bencode, ParsesToTheCanonicalForm) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"dexyz", "de"},
      {"d1:bi1e1:\xE9le1:ad0:0:ee", "d1:ad0:0:e1:bi1e1:\xE9lee"},
      {"li1ei-0ei007eiei-ee", "li1ei0ei7ei0ei0ee"},
      {"l03:a\0ce"sv, "l3:a\0ce"sv},
      {"li99999999999999999999ei-99999999999999999999ee", "li9223372036854775807ei-9223372036854775808ee"},
      {"li5le1:ae", "li5ele1:ae"},
      {"d1:ai42:e", "d1:ai42ee"},
      {"d1:ai1234567890123:e", "d1:ai1234567890123ee"},
      {"li42:1:bi7e3:xyzi9ee", "li42ei9ee"},
      {"li42:7:abcdefge", "li42e7:abcdefge"},
  };
  for (const auto& [input, canonical] : cases) {
    BencValue value;
    EXPECT_TRUE(ParseInto(value, input)) << input;
    EXPECT_EQ(Serialize(value), canonical) << input;
    EXPECT_EQ(Serialize(BencValue(value)), canonical) << "copy of " << input;
  }
}

TEST(Bencode, RefusesMalformedInputAndKeepsNothing) {
  const std::string_view cases[] = {
      "",
      "i5e",
      "3:abc",
      "e",
      "l",
      "li12",
      "lxe",
      "l5:abe",
      "l3",
      "l3xabce",
      "l-1:ae",
      "d1:ae",
      "d1:a",
      "di1ei2ee",
      "d1:ai1e1:ai2ee",
      "d3:a\0bi1e3:a\0ci2ee"sv,
      "d1:ai42:1:bi7e3:xyzi9ee",
      "l4294967297:ae",            // 1 in 32 bits
      "l18446744073709551617:ae",  // 1 in 64 bits
  };
  for (const std::string_view input : cases) {
    BencValue value(BencKind::List);
    EXPECT_FALSE(ParseInto(value, input)) << input;
    EXPECT_EQ(value.Kind(), BencKind::None) << input;
  }
}

TEST(Bencode, OnlyErrorsFollowAStringThatRunsPastTheEnd) {
  BencParser parser("9:le", 4);
  const uint8_t* data;
  size_t length;
  EXPECT_EQ(parser.NextToken(&data, &length), BencTokenType::Error);
  EXPECT_EQ(parser.NextToken(&data, &length), BencTokenType::Error);
}

TEST(Bencode, AnyDepthIsParsedCopiedAndFreed) {
  constexpr int kPairs = 50'000;
  std::string text;
  for (int i = 0; i < kPairs; ++i) text += "lled1:a";
  text += "i7e" + std::string(2 * kPairs, 'e');

  BencValue value;
  ASSERT_TRUE(ParseInto(value, text));
  const BencValue copy(value);
  text.pop_back();
  EXPECT_FALSE(ParseInto(value, text));

  const BencValue* level = &copy;
  for (int i = 0; i < kPairs; ++i) level = level->Items().at(1).Find("a");
  EXPECT_EQ(level->Integer(), 7);
}

TEST(Bencode, LookupsGoByKind) {
  BencValue value;
  ASSERT_TRUE(ParseInto(value,
                        "d0:i9e1:ai1e1:b2:\xC3\xA9"
                        "1:clee"));
  value.Insert("o", BencValue(BencKind::OpaqueInteger, 5));
  EXPECT_EQ(value.GetInt("a"), 1);
  EXPECT_EQ(value.GetInt(nullptr), 9);
  for (const char* key : {"b", "o", "missing"}) EXPECT_EQ(value.GetInt(key), 0) << key;
  EXPECT_EQ(value.GetWString("b"), L"\xE9");
  EXPECT_EQ(value.GetWString("a"), L"");
  EXPECT_EQ(value.Find("c"s)->Find("a"), nullptr);

  value = std::move(*value.Find("c"));
  EXPECT_EQ(Serialize(value), "le") << "a value takes the place of its parent";
}

TEST(Bencode, BuildsInKeyOrderAndKeepsTheFirstValue) {
  BencValue value;
  value.InitDictionary()->InsertWString("path", L"\xE9");
  BencValue* const files = value.Insert("files", BencValue(BencKind::List));
  value.InsertInt("a", INT_MIN);
  files->AppendWString(L"x");
  files->AppendWString(nullptr);
  value.Insert("opaque", BencValue(BencKind::OpaqueInteger, 5));
  value.Insert("z", BencValue(BencKind::Blank));

  BencValue second("second"s);
  EXPECT_EQ(value.Insert("files", std::move(second)), files);
  EXPECT_EQ(second.Kind(), BencKind::None);
  EXPECT_EQ(Serialize(value),
            "d1:ai-2147483648e5:filesl1:x0:e6:opaquei5e4:path2:\xC3\xA9"
            "1:ze");
}

}  // namespace
}  // namespace tallo::test
