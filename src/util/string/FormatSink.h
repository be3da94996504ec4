#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "util/string/FormatDirective.h"
#include "util/string/GrowBuffer.h"

namespace tallo {

// What "%a" and "%A" print.
struct SocketAddress {
  int32_t family;       // AF_INET; any other value means IPv6
  uint8_t address[16];  // network byte order; an IPv4 address is the last four bytes
  uint16_t port;        // host byte order
};

// Runs a format (see strfmt.h) and hands the output to a derived class, silently cut at a limit.
class FormatSink {
 public:
  void Format(const char* format, va_list* args);
  void FormatW(const wchar_t* format, va_list* args);

  // Prints every conversion but 's', 'S' and 'c'. An unknown one gives false and takes no argument.
  bool Convert(char conversion, int width, int precision, char length, int flags, va_list* args);

  void Pad(char c, int count);
  void PutNumber(uint64_t value, int base, int width, int precision, int flags);
  void PutString(const char* text, int length, int width, int flags);
  void PutWString(const wchar_t* text, int length, int width, int flags);

  void PutFixed(double value, int width, int precision, int flags);
  void PutBits(int64_t bytes, int width, int precision, int flags);
  void PutByteSize(int64_t bytes, int width, int flags);
  void PutIPv4(uint32_t address, int width, int precision, int flags);
  void PutIPv6(const uint8_t address[16], int width, int precision, int flags);
  void PutSocketAddress(const SocketAddress* address, int width, int precision, int flags);

  int64_t Written() const { return written; }

 protected:
  explicit FormatSink(int64_t limit) : limit(limit) {}
  ~FormatSink() = default;

 private:
  virtual void appendNarrow(const char* text, int count) = 0;
  virtual void appendWide(const wchar_t* text, int count) = 0;

  template <typename Char>
  void Run(const Char* format, va_list* args);
  template <typename Char>
  void PutText(const Char* text, int length, int width, int flags);
  template <typename Char>
  void PutTextArgument(const Char* text, const FormatDirective& directive);
  void PutEscaped(const char* text, int precision, bool keepUrlCharacters);
  void PutHash(const uint8_t* bytes, int flags);

  int Clip(uint64_t count) const;
  void Emit(std::string_view text);
  void Emit(std::wstring_view text);
  // Pad, for a count that may be negative.
  void Fill(char c, int64_t count);
  // Adds spaces until the field that began at `start` is `width` wide.
  void FillField(int64_t start, int width) { Fill(' ', width - (written - start)); }

  int64_t written = 0;
  int64_t limit;
};

// A sink that stores characters of one width. Text of the other width is converted unit by unit: bytes
// widen as Latin-1, and UTF-16 units lose their high byte.
template <typename Char>
class TextSink : public FormatSink {
 protected:
  using FormatSink::FormatSink;
  ~TextSink() = default;

 private:
  // Room for the next `count` characters.
  virtual Char* Claim(int count) = 0;

  void appendNarrow(const char* text, int count) final { Store(text, count); }
  void appendWide(const wchar_t* text, int count) final { Store(text, count); }

  template <typename From>
  void Store(const From* text, int count) {
    std::transform(text, text + count, Claim(count),
                   [](std::make_unsigned_t<From> unit) { return static_cast<Char>(unit); });
  }
};

// Writes at most `limit` characters into the caller's buffer.
template <typename Char>
class BufferSink final : public TextSink<Char> {
 public:
  BufferSink(Char* buffer, int64_t limit) : TextSink<Char>(limit), cursor(buffer) {}

  Char* cursor;

 private:
  Char* Claim(int count) override {
    cursor += count;
    return cursor - count;
  }
};

inline constexpr int64_t kHeapOutputLimit = 1'048'576;

// Collects the output on the heap.
template <typename Char>
class HeapSink final : public TextSink<Char> {
 public:
  HeapSink() : TextSink<Char>(kHeapOutputLimit) {}

  GrowBuffer output;

 private:
  Char* Claim(int count) override { return static_cast<Char*>(output.Reserve(count, sizeof(Char))); }
};

}  // namespace tallo
