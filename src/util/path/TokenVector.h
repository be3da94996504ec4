#pragma once

#include <string>
#include <vector>

namespace tallo {

// The non-empty pieces of a text that is split at one separator character.
class TokenVector : public std::vector<std::wstring> {
 public:
  TokenVector(const std::wstring& text, wchar_t separator);

  // Replaces the components with those of `text`.
  virtual void Parse(const std::wstring& text);
  // Appends the components of `text`, up to its first NUL.
  void Tokenize(const std::wstring& text);
  // The first `count` components, joined. A count of 0 means all of them.
  std::wstring Join(wchar_t separator, size_t count) const;

  wchar_t separator;
};

}  // namespace tallo
