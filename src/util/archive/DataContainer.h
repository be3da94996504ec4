#pragma once

#include <cstdint>

namespace tallo {

// A read-only block of bytes.
class DataContainer {
 public:
  static constexpr int kAvailable = 0;

  virtual ~DataContainer() = default;
  virtual const void* GetData() const = 0;
  virtual uint64_t GetSize() const = 0;
  // kAvailable, or the container's own reason why the bytes are not.
  virtual int GetStatus() const = 0;
  virtual void Release() = 0;
};

}  // namespace tallo
