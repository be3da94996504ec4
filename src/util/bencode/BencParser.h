#pragma once

#include <cstddef>
#include <cstdint>

namespace tallo {

enum class BencTokenType {
  Error = 0,
  Integer = 1,
  String = 2,
  ListStart = 3,
  DictionaryStart = 4,
  End = 5,
  EndOfInput = 6,
};

class IBencParser {
 public:
  virtual ~IBencParser() = default;
  // `data` and `length` receive the text of an integer or the bytes of a string.
  virtual BencTokenType NextToken(const uint8_t** data, size_t* length) = 0;
};

// Reads tokens from the caller's bytes, which must outlive it, and never reads outside them.
class BencParser final : public IBencParser {
 public:
  BencParser(const void* bytes, size_t size)
      : cursor(static_cast<const uint8_t*>(bytes)), end(cursor + size) {}

  BencTokenType NextToken(const uint8_t** data, size_t* length) override;

 private:
  BencTokenType ReadString(const uint8_t** data, size_t* length);
  BencTokenType ReadInteger(const uint8_t** data, size_t* length);
  size_t Remaining() const { return static_cast<size_t>(end - cursor); }

  const uint8_t* cursor;
  const uint8_t* end;
  bool overrun = false;  // A string ran past the end; only errors follow.
};

// Moves the cursor over a run of decimal digits and returns their value, or `largest` if it is more.
uint64_t ReadDecimal(const uint8_t*& cursor, const uint8_t* end, uint64_t largest);

}  // namespace tallo
