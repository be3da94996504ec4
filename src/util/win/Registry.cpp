#include "util/win/Registry.h"

#include <cwchar>

namespace tallo {
namespace {

// The number of bytes read; nothing when the value is missing, too large or of another type.
std::optional<DWORD> ReadValue(HKEY key, const wchar_t* name, DWORD wantedType, void* buffer, DWORD size) {
  DWORD type = REG_NONE;
  const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, static_cast<BYTE*>(buffer), &size);
  return status == ERROR_SUCCESS && type == wantedType ? std::optional(size) : std::nullopt;
}

}  // namespace

UniqueKey OpenKey(HKEY root, const wchar_t* subkey, REGSAM access) {
  HKEY key = nullptr;
  return UniqueKey(RegOpenKeyExW(root, subkey, 0, access, &key) == ERROR_SUCCESS ? key : nullptr);
}

std::optional<DWORD> ReadDword(HKEY key, const wchar_t* name) {
  DWORD value = 0;
  return ReadValue(key, name, REG_DWORD, &value, sizeof value) ? std::optional(value) : std::nullopt;
}

std::wstring ReadPathString(HKEY key, const wchar_t* name) {
  wchar_t text[MAX_PATH];
  const DWORD size = ReadValue(key, name, REG_SZ, text, sizeof text).value_or(0);
  // The registry does not promise a terminating NUL.
  return std::wstring(text, wcsnlen(text, size / sizeof(wchar_t)));
}

}  // namespace tallo
