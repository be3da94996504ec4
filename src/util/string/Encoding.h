// Conversions between UTF-16 and narrow text. Malformed input becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "core/StdAfx.h"

namespace tallo {

// Both read up to the first NUL. A null text is the empty one.
std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const wchar_t* text);

inline constexpr size_t kUpToNul = SIZE_MAX;

// A NUL-terminated copy; null for a null text and without memory. Code page 0 means UTF-8 here, and a text
// that its code page cannot convert is read as ANSI. `outLength` gets the length up to the first NUL.
MallocPtr<wchar_t> MultiByteToWideAlloc(UINT codePage, const char* text, size_t length, size_t* outLength);

// Windows' own conversion, without those rules: code page 0 is ANSI, and a failure gives an empty text.
std::wstring MultiByteToWide(UINT codePage, std::string_view text);

}  // namespace tallo
