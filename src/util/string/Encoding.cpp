#include "util/string/Encoding.h"

#include <climits>
#include <cstring>
#include <cwchar>

namespace tallo {

std::wstring MultiByteToWide(UINT codePage, std::string_view text) {
  if (text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  std::wstring wide(units, L'\0');
  if (units != 0) wide.resize(MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), units));
  return wide;
}

std::wstring Utf8ToWide(const std::string& utf8) { return MultiByteToWide(CP_UTF8, utf8.c_str()); }

std::string WideToUtf8(const wchar_t* text) {
  if (!text) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(std::strlen(utf8.c_str()));
  return utf8;
}

MallocPtr<wchar_t> MultiByteToWideAlloc(UINT codePage, const char* text, size_t length, size_t* outLength) {
  if (!text) return nullptr;
  if (length == kUpToNul) length = std::strlen(text);
  if (length > INT_MAX) return nullptr;

  const int bytes = static_cast<int>(length);
  if (codePage == 0) codePage = CP_UTF8;
  int units = MultiByteToWideChar(codePage, 0, text, bytes, nullptr, 0);
  if (units == 0) {
    codePage = CP_ACP;
    units = MultiByteToWideChar(codePage, 0, text, bytes, nullptr, 0);
  }

  MallocPtr<wchar_t> wide = TryAllocate<wchar_t>(uint64_t{1} + units);
  if (!wide) return nullptr;
  if (units != 0) units = MultiByteToWideChar(codePage, 0, text, bytes, wide.get(), units);
  wide[units] = 0;
  if (outLength) *outLength = std::wcslen(wide.get());
  return wide;
}

}  // namespace tallo
