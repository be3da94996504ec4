#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numeric>

#include "core/StringSerializable.h"
#include "support/ImportSwap.h"
#include "util/string/FormatSink.h"
#include "util/string/TranslatedStrings.h"
#include "util/string/strfmt.h"

namespace tallo::test {
namespace {

using namespace std::literals;

// Runs the format through the narrow and through the wide loop.
template <typename... Arguments>
void Prints(std::string_view expected, std::string_view format, Arguments... arguments) {
  EXPECT_EQ(FormatString(format.data(), arguments...), expected) << format;
  EXPECT_EQ(FormatWString(std::wstring(format.begin(), format.end()).c_str(), arguments...),
            std::wstring(expected.begin(), expected.end()))
      << "wide " << format;
}

template <typename Argument>
struct Row {
  const char* format;
  Argument argument;
  const char* expected;
};

template <typename Argument>
void PrintsAll(std::initializer_list<Row<Argument>> rows) {
  for (const auto& row : rows) Prints(row.expected, row.format, row.argument);
}

TEST(Format, Integers) {
  PrintsAll<int>({
      {"%5d", 42, "   42"},     {"%-5d|", 42, "42   |"},   {"%05d", -42, "-0042"},
      {"%-05d", 42, "00042"},   {"%+d", 5, "+5"},          {"% i", 5, " 5"},
      {"% d", -5, "-5"},        {"%+u", 5, "5"},           {"%u", -1, "4294967295"},
      {"%#X", 255, "0xFF"},     {"%#o", 8, "0x10"},        {"%#6x", 255, "  0xff"},
      {"%#06x", 255, "0x00ff"}, {"%lx", -1, "ffffffff"},   {"%b", 5, "101"},
      {"%6.3d", -7, "  -007"},  {"%.0d", 0, "0"},          {"%:.2d", 12345, "123.45"},
      {"%:.2d", 5, "0.05"},     {"%:6.2d", -42, " -0.42"}, {"%:.0d", 7, "7."},
      {"%:d", 7, "7"},          {"%3c", 'x', "  x"},       {"%5%%q%d", 1, "%1"},
      {"a%db%", 1, "a1b"},      {"a%-5.2L", 1, "a"},
  });
  PrintsAll<int64_t>({
      {"%Ld", INT64_MIN, "-9223372036854775808"},
      {"%Lu", -1, "18446744073709551615"},
      {"%u", 0x100000002, "2"},
      {"%zu", 10, "10u"},
      {"%Lb", -1, "1111111111111111111111111111111111111111111111111111111111111111"},
  });
}

TEST(Format, EachDirectiveTakesExactlyItsArguments) {
  Prints("7   |7|  007", "%*d|%.*d|%*.*d", -4, 7, -1, 7, 5, 3, 7);
  Prints("0x0000000000001234 0x1234 9", "%p %.4p %d", reinterpret_cast<void*>(0x1234),
         reinterpret_cast<void*>(0x1234), 9);
  Prints("4294967296 4294967297 0 Kb 9", "%t %z %Y %d", 1ull << 32, (1ull << 32) + 1, 1ll, 9);
  Prints("9", "%*q%d", 4, 9);
}

TEST(Format, Texts) {
  const Row<const char*> rows[] = {
      {"%s", nullptr, "<NULL>"}, {"%s", reinterpret_cast<const char*>(0x20), "<ERROR>"},
      {"%.3s", "abcdef", "abc"}, {"%4.0s", "abc", ""},
      {"%5s", "", ""},           {"%.s", "abc", "abc"},
      {"%05ls", "abc", "  abc"}, {"%-5s|", "abc", "abc  |"},
  };
  for (const auto& row : rows) EXPECT_EQ(FormatString(row.format, row.argument), row.expected) << row.format;

  EXPECT_EQ(FormatWString(L"%s|%S|%s|%c", L"\x20AC", "\xC3\xA9", nullptr, 0x10141),
            L"\x20AC|\xC3\xA9|<NULL>|\x141");
  EXPECT_EQ(FormatString("%S|%c", L"\x20AC", 0x141), "\xAC|A");
  EXPECT_EQ(FormatWString(L"%\x164|%\x100|", 5), L"5||") << "the low byte names the conversion";
  EXPECT_EQ(FormatString("a%cb", 0), "a");
}

TEST(Format, Bytes) {
  uint8_t hash[20];
  std::iota(std::begin(hash), std::end(hash), 0);
  PrintsAll<const void*>({
      {"%20U", "a b/c?\xFF~", "a%20b/c%3f%ff~"},
      {"%e", "AZ", "%41%5a"},
      {"%.3U", "a\0bc", "a%00b"},
      {"%.50U", nullptr, "%3cNULL%3e"},
      {"%m", "abc", ""},
      {"%H", hash, "000102030405060708090A0B0C0D0E0F10111213"},
      {"%#h", hash, "0x000102030x040506070x08090a0b0x0c0d0e0f0x10111213"},
      {"%h%%", nullptr, "%"},
      {"%O", nullptr, ""},
  });
  char buffer[8];
  EXPECT_EQ(std::string_view(buffer, FormatToBuffer(buffer, sizeof buffer, "%4.3m", "a\0bc")), " a\0b"sv);

  const struct : StringSerializable {
    std::wstring ToWString() const override { return L"wide"; }
    std::string ToString() const override { return "narrow"; }
  } object{};
  Prints("wide", "%9.2O", static_cast<const StringSerializable*>(&object));
}

TEST(Format, FixedPoint) {
  PrintsAll<double>({
      {"%f", 3.5, "3.500000"},
      {"%.2f", 1.05, "1.05"},
      {"%.1f", 3.25, "3.3"},
      {"%.2f", -1.999, "-2.00"},
      {"%+.2f", -0.5, "-0.50"},
      {"%+.2f", 0.5, "+0.50"},
      {"%4.0f|", 3.7, "3.  |"},
      {"%010.2f|", 1.5, "1.50      |"},
      {"%.25f", 0.5, "0.5000000000000000000000000"},
      {"%.0f", -0x1p63, "-9223372036854775808."},
      {"%f", 0x1p63, "<ERROR>"},
      {"%f", NAN, "<ERROR>"},
      {"%8f|", -HUGE_VAL, "<ERROR> |"},
  });
}

TEST(Format, Sizes) {
  TranslatedStrings = {};
  Prints("1.5 ", "%Z", int64_t{1536});
  TranslatedStrings = {L"B", L"EB", L"GB", L"Ko", L"MB", L"PB", L"TB"};
  PrintsAll<int64_t>({
      {"%Y", 100, "0 Kb"},
      {"%8.1Y|", 100, "0.8 Kb  |"},
      {"%Y", 131'072, "1.0 Mb"},
      {"%Y", 1'310'720, "10 Mb"},
      {"%Y", 134'217'728, "1.00 Gb"},
      {"%Y", 1'342'177'280, "10.0 Gb"},
      {"%Y", INT64_MAX, "68719476736.0 Gb"},
      {"%Z", 0, "0.0 Ko"},
      {"%8Z|", 1535, "1.4 Ko  |"},
      {"%Z", 1'048'575, "1023.9 Ko"},
      {"%+Z", 1'048'576, "+1.0 MB"},
      {"%Z", 3ll << 29, "1.5 GB"},
      {"%Z", 1ll << 40, "1.0 TB"},
      {"%Z", 46'116'860'184'273'879, "40.9 PB"},
      {"%#Z", 46'116'860'184'273'880, "0.04 EB"},
      {"%#Z", 0, "0.0 Ko"},
      {"%#Z", 1536, "1.50 Ko"},
      {"%#Z", 51'200, "50.0 Ko"},
      {"%#Z", 1'048'575, "1023 Ko"},
      {"%Z", -1536, "-1.5 Ko"},
      {"%Z", INT64_MAX, "7.9 EB"},
      {"%Z", INT64_MIN, "-8.0 EB"},
  });
}

TEST(Format, Addresses) {
  PrintsAll<uint32_t>({
      {"%I", 0xC0A80001, "192.168.0.1"},
      {"%04I", 0xC0A80001, "0192.0168.0000.0001"},
      {"%-017I|", 0xC0A80001, "192.168.000.001  |"},
      {"%13I|", 0xC0A80001, "192.168.0.1  |"},
  });
  const SocketAddress v4{2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 1}, 8080};
  const SocketAddress mapped{23, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 1}, 1};
  const SocketAddress v6{23, {0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 443};
  PrintsAll<const void*>({
      {"%15A|", &v4, "10.0.0.1:8080  |"},
      {"%a", &mapped, "10.0.0.1"},
      {"%A", &v6, "[fe80::1]:443"},
      {"%8a|", &v6, "fe80::1 |"},
      {"%8V|", v6.address, " fe80::1|"},
      {"%.4V", v6.address, "fe80"},
  });
}

TEST(Format, BuffersAreNeverOverrun) {
  char narrow[] = "........";
  EXPECT_EQ(FormatToBuffer(narrow, 0, "%d", 12345), 0);
  EXPECT_STREQ(narrow, "........");
  EXPECT_EQ(FormatToBuffer(narrow, 1, "%d", 12345), 0);
  EXPECT_EQ(FormatToBuffer(narrow, 4, "%d", 12345), 3);
  EXPECT_EQ(std::string_view(narrow, 6), "123\0.."sv);

  wchar_t wide[4];
  const auto cut = [&](const wchar_t* format, auto... arguments) {
    return std::wstring(wide, FormatToBufferW(wide, std::size(wide), format, arguments...));
  };
  EXPECT_EQ(cut(L"%99999999999999999999d", 1), L"   ");
  EXPECT_EQ(cut(L"%*d", INT_MIN, 1), L"1  ");
  EXPECT_EQ(cut(L"%:.*d", INT_MAX, -1), L"-0.");
  EXPECT_EQ(cut(L"%.*f", INT_MAX, 1.5), L"1.5");
  EXPECT_EQ(cut(L"%4s", L"abcdef"), L" ab") << "a text is cut to the room left before it is padded";
}

TEST(Format, HeapOutputIsCutAtItsLimitAndEmptyWithoutMemory) {
  EXPECT_EQ(FormatWString(L"%1048580d", 1), std::wstring(1'048'576, L' '));
  EXPECT_EQ(FormatString("%.1048580d", 1), std::string(1'048'576, '0'));
  const auto noMemory = FAIL_IMPORT(ThisProgram(), realloc, nullptr, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(FormatString("%d", 1), "");
}

TEST(FormatDeathTest, ProgrammingErrorsNameTheirSite) {
  EXPECT_DEATH(FormatString("%B"), "assert failed util/string/strfmt:691 ");
  EXPECT_DEATH(FormatWString(L"%D"), "assert failed util/string/strfmt:697 ");
  EXPECT_DEATH(FormatString("%.*U", INT_MAX, "a"), "assert failed util/string/strfmt:490 ");
  EXPECT_DEATH(FormatString("%.*e", INT_MAX, "a"), "assert failed util/string/strfmt:519 ");
  EXPECT_DEATH(HeapSink<char>().Pad(' ', -1), "assert failed util/string/strfmt:125 ");
}

}  // namespace
}  // namespace tallo::test
