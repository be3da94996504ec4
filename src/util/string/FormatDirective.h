#pragma once

#include <cstdarg>

namespace tallo {

enum FormatFlag : int {
  kFlagLeft = 1,          // '-'
  kFlagPlus = 2,          // '+'
  kFlagSpace = 4,         // ' '
  kFlagAlternate = 8,     // '#'
  kFlagZero = 16,         // '0'
  kFlagFixedPoint = 128,  // ':'

  // Set by conversions, never by a format.
  kFlagUpperCase = 32,
  kFlagSigned = 64,
  kFlagWithPort = 256,
  kFlagAlwaysScale = 512,
  kFlagNoBarePoint = 1024,
};

// A width or precision that the format does not give.
inline constexpr int kUnset = -1;

struct FormatDirective {
  int flags = 0;
  int width = kUnset;
  int precision = kUnset;
  char length = 0;  // 0, 'L' or 'l'
  char conversion = 0;
};

// Moves the cursor from a '%' to its conversion character, taking an argument for each '*'. False
// when the format ends there.
bool ParseDirective(const char*& cursor, FormatDirective& out, va_list* args);
bool ParseDirectiveW(const wchar_t*& cursor, FormatDirective& out, va_list* args);

}  // namespace tallo
