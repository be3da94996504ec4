#include "fs/util/Security.h"

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include "support/ImportSwap.h"

namespace tallo::test {
namespace {

// Wine loses the ACE flags of real files, so the descriptor comes from a text.
int ReadFrom(const std::wstring& sddl, SecurityTexts& texts, bool isFile, bool keepInherited) {
  const auto swap = SWAP_IMPORT(ThisProgram(), GetSecurityInfo,
                                [&](auto, HANDLE, auto, auto, auto, auto, auto, auto, void** out) {
                                  EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
                                      sddl.c_str(), SDDL_REVISION_1, out, nullptr));
                                  SetLastError(ERROR_GEN_FAILURE);
                                  return DWORD{ERROR_SUCCESS};
                                });
  return ReadSecurityTexts(nullptr, texts, isFile, keepInherited);
}

TEST(Security, ReadsNormalisedTexts) {
  const struct {
    const char* name;
    const wchar_t* aces;
    bool isFile;
    bool keepInherited;
    const wchar_t* dacl;
  } cases[] = {
      {"inherited ones go", L"(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;;FR;;;WD)", false, false,
       L"D:(A;;FR;;;S-1-1-0)"},
      {"or stay", L"(A;ID;FA;;;SY)", false, true, L"D:(A;ID;FA;;;S-1-5-18)"},
      {"a file passes nothing on", L"(A;OICINPIO;FA;;;SY)", true, false, L"D:(A;;FA;;;S-1-5-18)"},
      {"a folder does", L"(A;OICIIO;FA;;;SY)", false, false, L"D:(A;OICIIO;FA;;;S-1-5-18)"},
      {"idle flags", L"(A;NPIO;FA;;;SY)", false, false, L"D:(A;;FA;;;S-1-5-18)"},
  };
  for (const auto& c : cases) {
    SecurityTexts texts;
    EXPECT_EQ(ReadFrom(std::wstring(L"O:BAG:SYD:") + c.aces, texts, c.isFile, c.keepInherited), 0) << c.name;
    EXPECT_EQ(texts.dacl, c.dacl) << c.name;
    EXPECT_EQ(texts.owner + texts.group, L"O:S-1-5-32-544G:S-1-5-18") << c.name;
  }
}

TEST(Security, NoDaclIsNoErrorButAFailedCallIs) {
  SecurityTexts texts;
  EXPECT_EQ(ReadFrom(L"O:BAG:SY", texts, true, false), 0);
  EXPECT_EQ(texts.owner + texts.group + texts.dacl, L"");
  EXPECT_EQ(ReadSecurityTexts(nullptr, texts, true, false), ERROR_INVALID_HANDLE);
}

TEST(Security, ExpandsEachAliasWhereItStands) {
  std::wstring text = L"D:(A;;WD;;;BA)(A;;FR;;;S-1-5-18)(A;;FR;;;WD)";
  EXPECT_TRUE(ExpandSidAliases(text));
  EXPECT_EQ(text, L"D:(A;;WD;;;S-1-5-32-544)(A;;FR;;;S-1-5-18)(A;;FR;;;S-1-1-0)");
  text = L"nonsense(A;;FR;;;WD)";
  EXPECT_FALSE(ExpandSidAliases(text));
  EXPECT_EQ(text, L"nonsense(A;;FR;;;WD)");

  EXPECT_EQ(FindAceSidAliases(L"(;;;;;)(;;;;;Ab)((;;;;;XY;(z))(;;;;;CUT"),
            (std::vector<std::wstring>{L"", L"XY"}));
  EXPECT_EQ(ExpandPrefixedSid(L"O:nobody"), L"O:nobody");
}

TEST(Security, MergesInheritedAces) {
  const struct {
    const char* name;
    std::wstring text;
    const wchar_t* merged;
  } cases[] = {
      {"repeat", L"D:(A;;FA;;;SY)(A;ID;FA;;;SY)", L"D:(A;;FA;;;S-1-5-18)"},
      {"other mask", L"D:(A;;FA;;;SY)(A;ID;FR;;;SY)", L"D:(A;;FA;;;S-1-5-18)(A;;FR;;;S-1-5-18)"},
      {"explicit ones that move", L"D:(A;ID;FA;;;SY)(A;;FA;;;SY)(A;ID;FR;;;WD)",
       L"D:(A;;FA;;;S-1-5-18)(A;;FR;;;S-1-1-0)"},
      {"another type goes by its contents", L"D:(AU;;FA;;;SY)(AU;ID;FA;;;WD)(AU;ID;FA;;;SY)",
       L"D:(AU;;FA;;;S-1-5-18)(AU;;FA;;;S-1-1-0)"},
      {"no DACL", L"O:BA", L"O:BA"},
  };
  for (auto c : cases) {
    EXPECT_TRUE(MergeInheritedAces(c.text)) << c.name;
    EXPECT_EQ(c.text, c.merged) << c.name;
  }
  std::wstring text = L"nonsense";
  EXPECT_FALSE(MergeInheritedAces(text));
  EXPECT_EQ(text, L"nonsense");
}

}  // namespace
}  // namespace tallo::test
