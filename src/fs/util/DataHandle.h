#pragma once

#include <optional>

#include "fs/util/Handle.h"
#include "fs/util/ThreadIoStats.h"

namespace tallo {

// What files and streams do alike through their Win32 handle.
class DataHandle : public TalloHandle {
 public:
  bool Seek(uint64_t offset) override;
  bool SetSize(uint64_t size, IoResult* result = nullptr) override;
  bool IsOpen() override { return bool(handle); }
  bool ConstantQuery1() override { return false; }
  uint32_t Read(void* buffer, size_t count) override;
  // The positioned transfers report {lastError, bytes moved}, and {0, 0} when they make no call.
  uint32_t ReadAt(void* buffer, size_t count, uint64_t offset, IoResult* result = nullptr) override;
  uint32_t Write(const void* data, size_t count) override;
  uint32_t WriteAt(const void* data, size_t count, uint64_t offset, IoResult* result = nullptr) override;
  bool Flush(IoResult* result = nullptr) override;
  bool IsDeletePending() override;

 protected:
  using TalloHandle::TalloHandle;

  // Whether a write of `count` bytes is handed to Windows at all.
  virtual bool AcceptsWrite(size_t /*count*/) const { return true; }

  bool CopyFromFile(const std::wstring& source);
  // Leaves this object untouched unless the source can be read. An empty source empties it and gives false.
  bool CopyFromHandle(TalloHandle& source);

 private:
  uint32_t Transfer(IoDirection direction, void* bytes, size_t count, std::optional<uint64_t> offset,
                    IoResult* result);
};

}  // namespace tallo
