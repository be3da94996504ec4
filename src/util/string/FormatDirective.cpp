#include "util/string/FormatDirective.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tallo {
namespace {

int FlagOf(int character) {
  switch (character) {
    case '-': return kFlagLeft;
    case '+': return kFlagPlus;
    case ' ': return kFlagSpace;
    case '#': return kFlagAlternate;
    case '0': return kFlagZero;
    case ':': return kFlagFixedPoint;
    default: return 0;
  }
}

int Saturate(int64_t value) { return static_cast<int>(std::min<int64_t>(value, INT_MAX)); }

template <typename Char>
bool Skip(const Char*& cursor, char expected) {
  if (*cursor != expected) return false;
  ++cursor;
  return true;
}

template <typename Char>
int ReadDigits(const Char*& cursor) {
  int value = kUnset;
  for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
    value = Saturate(int64_t{std::max(value, 0)} * 10 + (*cursor - '0'));
  }
  return value;
}

template <typename Char>
bool Parse(const Char*& cursor, FormatDirective& out, va_list* args) {
  out = {};
  while (const int flag = FlagOf(*++cursor)) out.flags |= flag;

  if (Skip(cursor, '*')) {
    const int64_t width = va_arg(*args, int);
    if (width < 0) out.flags |= kFlagLeft;
    out.width = Saturate(width < 0 ? -width : width);
  } else {
    out.width = ReadDigits(cursor);
  }

  if (Skip(cursor, '.')) {
    out.precision = Skip(cursor, '*') ? std::max(va_arg(*args, int), 0) : ReadDigits(cursor);
  }
  if (*cursor == 'L' || *cursor == 'l') out.length = static_cast<char>(*cursor++);
  out.conversion = static_cast<char>(*cursor);
  return *cursor != 0;
}

}  // namespace

bool ParseDirective(const char*& cursor, FormatDirective& out, va_list* args) {
  return Parse(cursor, out, args);
}

bool ParseDirectiveW(const wchar_t*& cursor, FormatDirective& out, va_list* args) {
  return Parse(cursor, out, args);
}

}  // namespace tallo
