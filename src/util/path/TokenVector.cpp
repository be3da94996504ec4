#include "util/path/TokenVector.h"

#include <algorithm>
#include <string_view>

namespace tallo {

TokenVector::TokenVector(const std::wstring& text, wchar_t separator) : separator(separator) {
  Tokenize(text);
}

void TokenVector::Parse(const std::wstring& text) {
  clear();
  Tokenize(text);
}

void TokenVector::Tokenize(const std::wstring& text) {
  const std::wstring_view whole = text.c_str();
  for (size_t start = 0; start < whole.size();) {
    const size_t stop = std::min(whole.find(separator, start), whole.size());
    if (stop > start) emplace_back(whole.substr(start, stop - start));
    start = stop + 1;
  }
}

std::wstring TokenVector::Join(wchar_t separator, size_t count) const {
  constexpr size_t kOrdinaryLength = 256;
  if (count == 0 || count > size()) count = size();
  std::wstring joined;
  joined.reserve(kOrdinaryLength);
  for (size_t i = 0; i < count; ++i) {
    if (i != 0) joined += separator;
    joined += (*this)[i];
  }
  return joined;
}

}  // namespace tallo
