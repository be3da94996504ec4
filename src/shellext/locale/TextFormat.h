// The text format of the translation files and of the override file: UTF-8, one string to a line.
#pragma once

#include <string>
#include <string_view>

#include "core/StdAfx.h"

namespace tallo {

// Decodes a NUL-terminated file, less its byte-order mark. Null without memory.
MallocPtr<wchar_t> DecodeText(const char* bytes);

// Returns the line at the cursor, and moves the cursor past the whole run of CR and LF that ends it.
std::wstring TakeLine(const wchar_t*& cursor);

// Applies the escapes in place and returns the new end: "\n" and "\r"; a backslash before any other character
// for that character; "||" for a NUL. A backslash at the very end stays.
wchar_t* UnescapeLine(wchar_t* text);
void Unescape(std::wstring& line);

// A final '*' is not part of the string. It keeps editors from trimming the spaces before it.
void DropEndMark(std::wstring& line);

inline std::wstring_view UpToNul(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

// Replaces "%APPNAME%" and "%APPSHORTNAME%" with the product's names.
void SubstituteAppNames(std::wstring& text);

}  // namespace tallo
