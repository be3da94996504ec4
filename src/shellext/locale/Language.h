// Fills TranslatedStrings. Nothing here takes a lock: it runs once, before anything reads the texts. Whatever
// cannot be loaded stays English.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/StdAfx.h"
#include "util/archive/ZipReader.h"

namespace tallo {

// A language code is up to four letters, as in "de" or "ptBR", with the first in the lowest byte.
inline constexpr int32_t kEnglishCode = 0;
inline constexpr int32_t kUserLanguage = -1;

struct LanguageInfo {
  char name[32];  // UTF-8
  int32_t code;
  std::wstring fileName;  // The archive's entry, "<name>!<code>.txt"; empty for English.
};

// Sorted by name.
extern std::vector<LanguageInfo> languageList;

void LoadEnglishStrings();
// Lays a language, and then the host's override file, over the English texts.
void LoadLanguage(int32_t languageCode);

// The user's preferred UI language, with and without its country.
void GetUILanguageCodes(int32_t* full, int32_t* languageOnly);
void BuildLanguageList(ZipReader& archive);
bool LanguageInfoLess(const LanguageInfo& a, const LanguageInfo& b);
// Null when the entry cannot be read.
MallocPtr<wchar_t> ReadZipText(ZipReader& archive, const std::wstring& entryName);
// Each line of the file translates the ids whose English text is the same line of "english.txt".
void LoadTranslation(ZipReader& archive, const std::wstring& fileName);

}  // namespace tallo
