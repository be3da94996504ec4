#include "util/bencode/BencParser.h"

#include <algorithm>

namespace tallo {
namespace {

bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

uint64_t ReadDecimal(const uint8_t*& cursor, const uint8_t* end, uint64_t largest) {
  uint64_t value = 0;
  for (; cursor != end && IsDigit(*cursor); ++cursor) {
    const unsigned digit = *cursor - '0';
    value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
  }
  return value;
}

BencTokenType BencParser::NextToken(const uint8_t** data, size_t* length) {
  *data = nullptr;
  *length = 0;
  if (overrun) return BencTokenType::Error;
  if (cursor == end) return BencTokenType::EndOfInput;
  if (IsDigit(*cursor)) return ReadString(data, length);

  BencTokenType type;
  switch (*cursor++) {
    case 'i': return ReadInteger(data, length);
    case 'l': type = BencTokenType::ListStart; break;
    case 'd': type = BencTokenType::DictionaryStart; break;
    case 'e': type = BencTokenType::End; break;
    default: return BencTokenType::Error;
  }
  *data = cursor;
  return type;
}

BencTokenType BencParser::ReadString(const uint8_t** data, size_t* length) {
  // No input holds SIZE_MAX more bytes, so a length that saturates always runs past the end.
  const auto declared = static_cast<size_t>(ReadDecimal(cursor, end, SIZE_MAX));
  if (cursor == end || *cursor++ != ':') return BencTokenType::Error;

  *data = cursor;
  *length = declared;
  overrun = declared > Remaining();
  if (overrun) return BencTokenType::Error;
  cursor += declared;
  return BencTokenType::String;
}

BencTokenType BencParser::ReadInteger(const uint8_t** data, size_t* length) {
  const uint8_t* stop = cursor;
  if (stop != end && *stop == '-') ++stop;
  stop = std::find_if_not(stop, end, IsDigit);

  // An integer may end with ':' instead of 'e'. Its text is then the next 13 bytes, whatever they hold,
  // provided that one more follows them.
  constexpr size_t kColonTextLength = 13;
  const bool terminated = stop != end && (*stop == 'e' || *stop == ':');
  if (terminated && *stop == ':' && Remaining() > kColonTextLength) stop = cursor + kColonTextLength;

  *data = cursor;
  *length = static_cast<size_t>(stop - cursor);
  cursor = terminated ? stop + 1 : stop;
  return BencTokenType::Integer;
}

}  // namespace tallo
