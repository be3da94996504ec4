#include "shellext/locale/Language.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "shellext/locale/EnglishTable.h"
#include "shellext/locale/LanguageOverride.h"
#include "shellext/locale/TextFormat.h"
#include "shellext/process/ProcessState.h"
#include "shellext/resources/ResourceIds.h"
#include "util/archive/ResourceData.h"
#include "util/string/Encoding.h"
#include "util/string/TranslatedStrings.h"
#include "util/win/Module.h"
#include "util/win/User.h"

namespace tallo {
namespace {

constexpr int32_t kMissingCode = -1;

// A fifth letter is added to the first again, and so on.
int32_t PackCode(std::string_view letters) {
  uint32_t code = 0;
  for (size_t i = 0; i < letters.size(); ++i) {
    code += uint32_t{static_cast<uint8_t>(letters[i])} << (i % 4 * 8);
  }
  return static_cast<int32_t>(code);
}

// Cut, or filled with NULs, to two bytes.
std::string TwoLettersOf(LCTYPE type) {
  std::string letters = WideToUtf8(GetUILanguageInfo(type).c_str());
  letters.resize(2);
  return letters;
}

const LanguageInfo* FindLanguage(int32_t code) {
  const auto found = std::ranges::find(languageList, code, &LanguageInfo::code);
  return found == languageList.end() ? nullptr : &*found;
}

std::wstring TakeArchiveLine(const wchar_t*& cursor) {
  std::wstring line = TakeLine(cursor);
  DropEndMark(line);
  Unescape(line);
  return line;
}

void SetText(size_t id, std::wstring_view text) {
  TranslatedStrings[id] = UpToNul(text);
  SubstituteAppNames(TranslatedStrings[id]);
}

}  // namespace

std::vector<LanguageInfo> languageList;

void LoadEnglishStrings() {
  for (size_t id = 0; id < kStringCount; ++id) SetText(id, EnglishString(id));
}

void LoadLanguage(int32_t languageCode) {
  int32_t full = languageCode;
  int32_t languageOnly = languageCode;
  if (languageCode < 0) GetUILanguageCodes(&full, &languageOnly);

  ZipReader archive;
  archive.Open(std::make_shared<ResourceData>(moduleHandle, IDR_TRANSLATIONS, L"BIN"));
  BuildLanguageList(archive);

  const LanguageInfo* language = FindLanguage(full);
  if (!language) language = FindLanguage(languageOnly);
  if (language && !language->fileName.empty()) {
    LoadTranslation(archive, language->fileName);
  } else {
    LoadEnglishStrings();
  }

  // Without the host's path the name would be a relative one.
  if (const std::wstring host = GetModulePath(nullptr); !host.empty()) {
    LoadLanguageOverride((host + L".lang.txt").c_str());
  }
}

void GetUILanguageCodes(int32_t* full, int32_t* languageOnly) {
  const std::string language = TwoLettersOf(LOCALE_SISO639LANGNAME);
  *full = PackCode(language + TwoLettersOf(LOCALE_SISO3166CTRYNAME));
  *languageOnly = PackCode(language);
}

void BuildLanguageList(ZipReader& archive) {
  languageList = {{"English", kEnglishCode, L""}};
  for (const std::wstring& entryName : archive.entryNames) {
    const std::string text = WideToUtf8(entryName.c_str());
    const size_t mark = text.find('!');
    if (mark == text.npos) continue;

    const std::string_view rest = std::string_view(text).substr(mark + 1);
    LanguageInfo language{"", rest.empty() ? kMissingCode : PackCode(rest.substr(0, rest.find('.'))),
                          entryName};
    text.copy(language.name, std::min(mark, sizeof language.name - 1));
    languageList.push_back(std::move(language));
  }
  std::ranges::sort(languageList, LanguageInfoLess);
}

bool LanguageInfoLess(const LanguageInfo& a, const LanguageInfo& b) {
  return std::strcmp(a.name, b.name) < 0;
}

MallocPtr<wchar_t> ReadZipText(ZipReader& archive, const std::wstring& entryName) {
  ByteVector bytes;
  if (!archive.ReadEntry(entryName, bytes)) return nullptr;
  const MallocPtr<char> terminated = CheckedAllocate(bytes.size() + 1);
  *std::ranges::copy(bytes, terminated.get()).out = 0;
  return DecodeText(terminated.get());
}

void LoadTranslation(ZipReader& archive, const std::wstring& fileName) {
  const MallocPtr<wchar_t> translation = ReadZipText(archive, fileName);
  const MallocPtr<wchar_t> english = ReadZipText(archive, L"english.txt");
  if (!translation || !english) return;

  std::bitset<kStringCount> translated;
  for (const wchar_t *nextText = translation.get(), *nextKey = english.get();
       *nextText != 0 && *nextKey != 0;) {
    const std::wstring text = TakeArchiveLine(nextText);
    const std::wstring key = TakeArchiveLine(nextKey);
    while (const std::optional<size_t> id = ClaimId(key, translated)) SetText(*id, text);
  }
}

}  // namespace tallo
