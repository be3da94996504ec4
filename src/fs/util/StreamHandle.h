#pragma once

#include "fs/util/DataHandle.h"
#include "util/path/PathVector.h"

namespace tallo {

// An NTFS alternate data stream, named as if it were one more component under its file: C:\dir\file\name
// stands for C:\dir\file:name.
class StreamHandle final : public DataHandle {
 public:
  explicit StreamHandle(const PathVector& components);

  bool SetSize(uint64_t size, IoResult* result = nullptr) override;
  std::wstring GetName() override { return streamName; }
  uint64_t GetSize(IoResult* result = nullptr) override;
  // Takes no extra flags or access.
  bool Open(OpenMode mode, bool noBuffering = false, uint32_t extraFlags = 0, uint32_t extraAccess = 0,
            bool reserved = false) override;
  bool IsOpen() override;
  bool CopyFrom(const std::wstring& source, HandleType sourceType, void* reserved = nullptr) override;
  // Removes the stream and leaves its file.
  bool Delete(bool recursive, IoResult* result = nullptr) override;
  HandleType GetType() override { return HandleType::Stream; }
  std::wstring GetFullPath() const override { return filePath + L':' + streamName; }

 private:
  bool AcceptsWrite(size_t count) const override { return count != 0 && IsWritingMode(mode); }

  std::wstring streamName;
  std::wstring filePath;
};

}  // namespace tallo
