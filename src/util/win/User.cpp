#include "util/win/User.h"

#include <iterator>

namespace tallo {

std::wstring GetCurrentUserName() {
  wchar_t name[256];
  DWORD size = std::size(name);
  return GetUserNameW(name, &size) ? name : L"";
}

std::wstring GetUILanguageInfo(LCTYPE type) {
  ULONG count = 0;
  ULONG size = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size)) return {};
  std::wstring languages(size, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, languages.data(), &size) || languages[0] == 0) {
    return {};
  }

  wchar_t value[31];
  return GetLocaleInfoEx(languages.c_str(), type, value, std::size(value)) ? value : L"";
}

}  // namespace tallo
