#include <gtest/gtest.h>

#include "shellext/locale/EnglishTable.h"
#include "shellext/locale/Language.h"
#include "support/ImportSwap.h"
#include "util/archive/ResourceData.h"
#include "util/string/TranslatedStrings.h"
#include "util/string/strfmt.h"

namespace tallo::test {
namespace {

class LanguageArchive : public testing::Test {
 protected:
  LanguageArchive() {
    archive.Open(std::make_shared<ResourceData>(ThisProgram(), 1, L"BIN"));
    WidenEnglishTable();
    LoadEnglishStrings();
  }

  ZipReader archive;
};

TEST_F(LanguageArchive, EntryNamesMakeTheLanguageList) {
  BuildLanguageList(archive);
  std::string list;
  for (const LanguageInfo& language : languageList) {
    list += FormatString("%s=%x; ", language.name, language.code);
  }
  EXPECT_EQ(list,
            "A name of more than thirty-one =646362c6; English=0; No code=ffffffff; Odd=686c74; Zero=0; ");
}

TEST_F(LanguageArchive, LinesPairUpAndFindTheirIdsByTheEnglishText) {
  LoadTranslation(archive, L"Odd!tlh.txt");
  const struct {
    const char* rule;
    size_t id;
    const wchar_t* text;
  } cases[] = {
      {"a leading line end is an empty line, and the first match wins", 0, L""},
      {"a star keeps a space", 1, L"space "},
      {"one star goes", 2, L"star*"},
      {"the star goes before the escapes", 3, L"end\\"},
      {"escapes, and a key with NULs", 10, L"\"a|b\\"},
      {"names are substituted", 260, L"Tallo Corvane Tallo"},
      {"the translation has ended", 4, L"MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslatedStrings[c.id], c.text) << c.rule;
}

TEST_F(LanguageArchive, WhatCannotBeReadStaysEnglish) {
  LoadTranslation(archive, L"Missing!xx.txt");
  EXPECT_EQ(TranslatedStrings[260], L"Share with Corvane Tallo");
  LoadLanguage('d' + ('e' << 8));  // This program lacks the library's archive.
  EXPECT_EQ(TranslatedStrings[260], L"Share with Corvane Tallo");
  EXPECT_EQ(languageList.size(), 1u);
}

}  // namespace
}  // namespace tallo::test
