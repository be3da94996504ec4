#pragma once

#include <optional>
#include <string>

#include "core/Owner.h"

namespace tallo {

// Empty when the key does not open.
UniqueKey OpenKey(HKEY root, const wchar_t* subkey, REGSAM access);

// Nothing when the value is missing or is not a REG_DWORD.
std::optional<DWORD> ReadDword(HKEY key, const wchar_t* name);

// A REG_SZ that fits MAX_PATH characters; empty for any other value.
std::wstring ReadPathString(HKEY key, const wchar_t* name);

}  // namespace tallo
