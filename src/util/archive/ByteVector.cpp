#include "util/archive/ByteVector.h"

namespace tallo {

std::wstring ByteVector::ToWString() const {
  const std::string text = ToString();
  return {text.begin(), text.end()};
}

std::string ByteVector::ToString() const {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * size());
  for (const uint8_t byte : *this) text += {kDigits[byte >> 4], kDigits[byte & 0xF]};
  return text;
}

}  // namespace tallo
