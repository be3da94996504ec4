#pragma once

#include <windows.h>

#include <string>

namespace tallo {

// The user of the calling thread; empty on failure.
std::wstring GetCurrentUserName();

// One locale value of the user's first preferred UI language; empty on failure.
std::wstring GetUILanguageInfo(LCTYPE type);

}  // namespace tallo
