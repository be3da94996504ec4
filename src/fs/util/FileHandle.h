#pragma once

#include "fs/util/DataHandle.h"

namespace tallo {

// A plain file. Opening it for writing, and deleting it, clear a read-only attribute that is in the way.
class FileHandle : public DataHandle {
 public:
  explicit FileHandle(const std::wstring& path) : DataHandle(path) {}

  int64_t GetModificationTime(IoResult* result = nullptr) override;
  uint64_t GetSize(IoResult* result = nullptr) override;
  bool Open(OpenMode mode, bool noBuffering = false, uint32_t extraFlags = 0, uint32_t extraAccess = 0,
            bool reserved = false) override;
  // From a file or a stream.
  bool CopyFrom(const std::wstring& source, HandleType sourceType, void* reserved = nullptr) override;
  bool Delete(bool recursive, IoResult* result = nullptr) override;
  // Empty streams are not listed, so they stay.
  bool DeleteAllStreams() override;
  // Creates or empties the file. The handle must be closed, and stays so.
  bool Create(bool flag) override;
  bool SetValidData(uint64_t length, IoResult* result = nullptr) override;
  bool SetAttributes(uint32_t attributes, IoResult* result = nullptr) override;
  HandleType GetType() override { return HandleType::File; }

 private:
  void TryOpen(uint32_t extraFlags, uint32_t extraAccess);
};

// What folders and symbolic links have in common: they hold no bytes.
class DatalessHandle : public FileHandle {
 public:
  bool Seek(uint64_t) override { return false; }
  bool SetSize(uint64_t, IoResult* = nullptr) override { return false; }
  uint32_t Read(void*, size_t) override { return 0; }
  uint32_t ReadAt(void*, size_t, uint64_t, IoResult* = nullptr) override { return 0; }
  uint32_t Write(const void*, size_t) override { return 0; }
  uint32_t WriteAt(const void*, size_t, uint64_t, IoResult* = nullptr) override { return 0; }
  bool CopyFrom(const std::wstring&, HandleType, void* = nullptr) override { return false; }

 protected:
  explicit DatalessHandle(const std::wstring& path) : FileHandle(path) {}
};

// Opens in the modes NoAccess and Update only.
class FolderHandle final : public DatalessHandle {
 public:
  explicit FolderHandle(const std::wstring& path) : DatalessHandle(path) {}

  bool Delete(bool recursive, IoResult* result = nullptr) override;
  // A folder that is already there is a success; a file of that name is not.
  bool Create(bool flag) override;
  HandleType GetType() override { return HandleType::Folder; }
};

// Keeps the target that is written to it; it never makes a link on disk.
class SymlinkHandle final : public DatalessHandle {
 public:
  explicit SymlinkHandle(const std::wstring& path) : DatalessHandle(path) {}

  // `data` is a NUL-terminated wide text, and the result its length in characters.
  uint32_t Write(const void* data, size_t count) override;
  bool Create(bool flag) override;
  HandleType GetType() override { return HandleType::Symlink; }

  std::wstring target;
};

}  // namespace tallo
