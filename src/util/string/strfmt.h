// The product's format engine. It looks like printf but is not: never hand its formats to the C library.
//
//   %[flags][width][.precision][L|l]conversion
//
// Flags are '-', '+', ' ' and '0' as usual; '#' puts "0x" before a number of any base; ':' prints the last
// `precision` digits of an integer as its decimals. 'L' reads 64 bits; 'l' reads 32, like no letter.
//
//   d i u x X o b   integers; b is binary        t z   64-bit unsigned (conversions, not lengths)
//   c s             the format's own width       S     a text of the other width
//   m               `precision` bytes            e U   percent-encoded: every byte, or as in a URL
//   h H             20 bytes in hexadecimal      O     a StringSerializable*
//   f               a double ("%.0f" truncates)  p     a pointer, 16 digits
//   Y Z             a 64-bit byte count, as bits or as bytes with a translated unit
//   I V             an IPv4 value, IPv6 bytes    a A   a SocketAddress*, without or with its port
#pragma once

#include <cstdarg>
#include <string>

#include "core/StdAfx.h"

namespace tallo {

// Store at most size - 1 characters and a NUL, and return the characters stored. A size of 0 writes nothing.
int FormatToBuffer(char* buffer, size_t size, const char* format, ...);
int FormatToBufferW(wchar_t* buffer, size_t size, const wchar_t* format, ...);

// These cut their output at kHeapOutputLimit characters. Without memory the result is null or empty.
MallocPtr<char> FormatAlloc(const char* format, va_list* args);
std::string FormatString(const char* format, ...);
std::wstring FormatWString(const wchar_t* format, ...);

// The wide twin of FormatAlloc.
MallocPtr<wchar_t> FormatAllocW(const wchar_t* format, va_list* args);

}  // namespace tallo
