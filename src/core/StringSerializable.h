#pragma once

#include <string>

namespace tallo {

// An object that renders itself as text; the format engine prints one with "%O".
class StringSerializable {
 public:
  virtual ~StringSerializable() = default;
  virtual std::wstring ToWString() const = 0;
  // The same text in UTF-8.
  virtual std::string ToString() const = 0;
};

}  // namespace tallo
