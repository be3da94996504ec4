// The format loop, and the conversions that print integers and texts.
#include "util/string/FormatSink.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include "core/StringSerializable.h"

namespace tallo {
namespace {

constexpr char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

template <typename Char>
constexpr Char kNullText[] = {'<', 'N', 'U', 'L', 'L', '>', 0};
template <typename Char>
constexpr Char kErrorText[] = {'<', 'E', 'R', 'R', 'O', 'R', '>', 0};

// Windows never maps the first 64 KiB, so a pointer into them is a number passed for a text.
constexpr uintptr_t kLowestAddress = 0x10000;

// Reads no further than the precision, so the text need not be terminated.
template <typename Char>
int BoundedLength(const Char* text, int precision) {
  const int bound = precision < 0 ? INT_MAX : precision;
  int length = 0;
  while (length < bound && text[length] != 0) ++length;
  return length;
}

bool IsUrlCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-./_~").find(c) != std::string_view::npos;
}

std::string_view SignOf(bool negative, int flags) {
  if (negative) return "-";
  if (!(flags & kFlagSigned)) return "";
  return flags & kFlagPlus ? "+" : flags & kFlagSpace ? " " : "";
}

}  // namespace

void FormatSink::Format(const char* format, va_list* args) { Run(format, args); }

void FormatSink::FormatW(const wchar_t* format, va_list* args) { Run(format, args); }

template <typename Char>
void FormatSink::Run(const Char* format, va_list* args) {
  constexpr bool kNarrow = std::is_same_v<Char, char>;
  using OtherChar = std::conditional_t<kNarrow, wchar_t, char>;

  for (const Char* cursor = format; written < limit; ++cursor) {
    const Char* const literal = cursor;
    while (*cursor != 0 && *cursor != '%') ++cursor;
    Emit(std::basic_string_view<Char>(literal, cursor));
    if (*cursor == 0) return;

    FormatDirective d;
    if constexpr (kNarrow) {
      if (!ParseDirective(cursor, d, args)) return;
    } else {
      if (!ParseDirectiveW(cursor, d, args)) return;
    }

    if (Convert(d.conversion, d.width, d.precision, d.length, d.flags, args)) continue;
    if (d.conversion == 's') {
      PutTextArgument(va_arg(*args, const Char*), d);
    } else if (d.conversion == 'S') {
      PutTextArgument(va_arg(*args, const OtherChar*), d);
    } else if (d.conversion == 'c') {
      const Char character = static_cast<Char>(va_arg(*args, int));
      PutText(&character, 1, d.width, d.flags);
    }
  }
}

bool FormatSink::Convert(char conversion, int width, int precision, char length, int flags, va_list* args) {
  const auto putUnsigned = [&](int base, int extraFlags = 0) {
    const uint64_t value = length == 'L' ? va_arg(*args, uint64_t) : va_arg(*args, unsigned);
    PutNumber(value, base, width, precision, flags | extraFlags);
  };

  switch (conversion) {
    case 'd':
    case 'i': {
      const int64_t value = length == 'L' ? va_arg(*args, int64_t) : va_arg(*args, int);
      PutNumber(static_cast<uint64_t>(value), 10, width, precision, flags | kFlagSigned);
      break;
    }
    case 'u': putUnsigned(10); break;
    case 'x': putUnsigned(16); break;
    case 'X': putUnsigned(16, kFlagUpperCase); break;
    case 'o': putUnsigned(8); break;
    case 'b': putUnsigned(2); break;
    case 't':
    case 'z': PutNumber(va_arg(*args, uint64_t), 10, width, precision, flags); break;
    case 'p': {
      const auto address = reinterpret_cast<uintptr_t>(va_arg(*args, const void*));
      PutNumber(address, 16, width, precision < 0 ? 16 : precision, flags | kFlagAlternate);
      break;
    }
    case 'm': PutString(va_arg(*args, const char*), precision, width, flags); break;
    case 'e':
    case 'U': PutEscaped(va_arg(*args, const char*), precision, conversion == 'U'); break;
    case 'h': PutHash(va_arg(*args, const uint8_t*), flags); break;
    case 'H': PutHash(va_arg(*args, const uint8_t*), flags | kFlagUpperCase); break;
    case 'O':
      if (const auto* object = va_arg(*args, const StringSerializable*)) Emit(object->ToWString());
      break;
    case 'f': PutFixed(va_arg(*args, double), width, precision, flags); break;
    case 'Y': PutBits(va_arg(*args, int64_t), width, precision, flags); break;
    case 'Z': PutByteSize(va_arg(*args, int64_t), width, flags | kFlagAlwaysScale); break;
    case 'I': PutIPv4(va_arg(*args, uint32_t), width, precision, flags); break;
    case 'V': PutIPv6(va_arg(*args, const uint8_t*), width, precision, flags); break;
    case 'A': flags |= kFlagWithPort; [[fallthrough]];
    case 'a': PutSocketAddress(va_arg(*args, const SocketAddress*), width, precision, flags); break;
    case '%': Emit("%"); break;
    case 'B': AssertionFailed(assertion::kConversionB);
    case 'D': AssertionFailed(assertion::kConversionD);
    default: return false;
  }
  return true;
}

void FormatSink::PutNumber(uint64_t value, int base, int width, int precision, int flags) {
  if (base < 2 || base > 36) return;
  const bool negative = (flags & kFlagSigned) && static_cast<int64_t>(value) < 0;
  if (negative) value = 0 - value;
  const std::string_view sign = SignOf(negative, flags);
  const std::string_view prefix = flags & kFlagAlternate ? "0x" : "";

  const char* const table = flags & kFlagUpperCase ? kUpperDigits : kLowerDigits;
  char buffer[64];
  char* first = std::end(buffer);
  do {
    *--first = table[value % base];
    value /= base;
  } while (value != 0);

  // The number reads: whole, point, zeros, digits. The zeros are not buffered, so any precision fits.
  std::string_view digits(first, std::end(buffer));
  std::string_view whole, point;
  const int64_t zeros = std::max<int64_t>(int64_t{precision} - std::ssize(digits), 0);
  if ((flags & kFlagFixedPoint) && precision >= 0) {
    point = ".";
    whole = "0";
    if (std::ssize(digits) > precision) {
      whole = digits.substr(0, digits.size() - precision);
      digits.remove_prefix(whole.size());
    }
  }

  const int64_t pad = width - zeros - std::ssize(sign) - std::ssize(prefix) - std::ssize(whole) -
                      std::ssize(point) - std::ssize(digits);
  const int alignment = flags & (kFlagLeft | kFlagZero);
  if (alignment == 0) Fill(' ', pad);
  Emit(sign);
  Emit(prefix);
  if (alignment & kFlagZero) Fill('0', pad);
  Emit(whole);
  Emit(point);
  Fill('0', zeros);
  Emit(digits);
  if (alignment == kFlagLeft) Fill(' ', pad);
}

void FormatSink::PutString(const char* text, int length, int width, int flags) {
  PutText(text, length, width, flags);
}

void FormatSink::PutWString(const wchar_t* text, int length, int width, int flags) {
  PutText(text, length, width, flags);
}

template <typename Char>
void FormatSink::PutText(const Char* text, int length, int width, int flags) {
  length = Clip(std::max(length, 0));
  if (length == 0) return;  // An empty text is never padded.
  const int64_t pad = int64_t{width} - length;
  if (!(flags & kFlagLeft)) Fill(' ', pad);
  Emit(std::basic_string_view<Char>(text, length));
  if (flags & kFlagLeft) Fill(' ', pad);
}

template <typename Char>
void FormatSink::PutTextArgument(const Char* text, const FormatDirective& directive) {
  if (reinterpret_cast<uintptr_t>(text) < kLowestAddress) text = text ? kErrorText<Char> : kNullText<Char>;
  PutText(text, BoundedLength(text, directive.precision), directive.width, directive.flags);
}

void FormatSink::PutEscaped(const char* text, int precision, bool keepUrlCharacters) {
  const bool counted = text && precision >= 0;
  if (!text) text = kNullText<char>;
  const int length = counted ? precision : BoundedLength(text, precision);
  Assert(length <= INT_MAX / 3,
         keepUrlCharacters ? assertion::kUrlTextTooLong : assertion::kEscapedTextTooLong);

  for (int i = 0; i < length && written < limit; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    const char escaped[] = {'%', kLowerDigits[byte >> 4], kLowerDigits[byte & 0xF]};
    const bool kept = keepUrlCharacters && IsUrlCharacter(text[i]);
    Emit(kept ? std::string_view(text + i, 1) : std::string_view(escaped, sizeof escaped));
  }
}

void FormatSink::PutHash(const uint8_t* bytes, int flags) {
  constexpr int kHashSize = 20;
  if (!bytes) return;
  for (int offset = 0; offset < kHashSize; offset += sizeof(uint32_t)) {
    uint32_t word;
    std::memcpy(&word, bytes + offset, sizeof word);
    PutNumber(_byteswap_ulong(word), 16, kUnset, 8, flags);
  }
}

void FormatSink::Pad(char c, int count) {
  Assert(count >= 0, assertion::kNegativePadding);
  Emit(std::string(Clip(count), c));
}

void FormatSink::Fill(char c, int64_t count) {
  if (count > 0) Pad(c, Clip(count));
}

int FormatSink::Clip(uint64_t count) const {
  return static_cast<int>(std::min<uint64_t>({count, static_cast<uint64_t>(limit - written), INT_MAX}));
}

void FormatSink::Emit(std::string_view text) {
  const int count = Clip(text.size());
  if (count != 0) appendNarrow(text.data(), count);
  written += count;
}

void FormatSink::Emit(std::wstring_view text) {
  const int count = Clip(text.size());
  if (count != 0) appendWide(text.data(), count);
  written += count;
}

}  // namespace tallo
