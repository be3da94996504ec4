#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "core/StringSerializable.h"

namespace tallo {

// Leaves the elements that a container adds by count uninitialised.
template <typename T>
struct default_init_allocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = default_init_allocator<U>;
  };

  template <typename U>
  void construct(U* element) {
    ::new (static_cast<void*>(element)) U;
  }
};

// A buffer to read into: new bytes are not zeroed. Its text is upper-case hexadecimal.
class ByteVector : public StringSerializable, public std::vector<uint8_t, default_init_allocator<uint8_t>> {
 public:
  ByteVector() = default;
  explicit ByteVector(size_t count) : vector(count) {}

  std::wstring ToWString() const override;
  std::string ToString() const override;
};

}  // namespace tallo
