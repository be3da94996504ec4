#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/StringSerializable.h"

namespace tallo {

namespace TalloFileInfo {

// The two halves of a file index. Its text is "high:low" in decimal.
struct FileID final : StringSerializable {
  FileID(uint64_t high, uint64_t low) : high(high), low(low) {}
  std::wstring ToWString() const override;
  std::string ToString() const override;

  uint64_t high;
  uint64_t low;
};

}  // namespace TalloFileInfo

struct StreamInfo {
  std::wstring name;  // Without the leading ':' and the trailing ":$DATA".
  uint64_t size;
};

enum RefreshFlags : uint32_t {
  RefreshExactCase = 1,         // Fill pathOnDisk; a name spelled otherwise on disk is ERROR_FILE_NOT_FOUND.
  RefreshSecurity = 2,          // Read the owner, the group and the DACL.
  RefreshByHandle = 4,          // Open the file, which unlike a directory search tells its identity.
  RefreshFinalPath = 8,         // Fill pathOnDisk with the final path of the opened file.
  RefreshKeepInherited = 0x10,  // With RefreshSecurity: keep inherited ACEs.
};

// Whether a Win32 error says that nothing has the name.
bool IsMissingError(DWORD error);

// What was true of one path at the moment of Refresh. Times are seconds since 1970, or 0.
class FileInfoImplBase {
 public:
  explicit FileInfoImplBase(const std::wstring& path) : path(path) {}
  virtual ~FileInfoImplBase() = default;

  virtual bool IsFile() const = 0;
  virtual bool IsDirectory() const = 0;
  virtual bool IsReparsePoint() const = 0;
  virtual bool HasAttributeBit3() const = 0;
  virtual uint64_t GetSize() const = 0;
  virtual TalloFileInfo::FileID GetFileID() const = 0;
  virtual int64_t GetModificationTime() const = 0;
  virtual int64_t GetCreationTime() const = 0;
  virtual int64_t GetAccessTime() const = 0;
  // -1 after an error.
  virtual int64_t GetVolumeSerial() const = 0;
  virtual std::wstring GetOwner() const = 0;
  virtual std::wstring GetGroup() const = 0;
  virtual std::wstring GetOwnerSddl() const = 0;
  virtual std::wstring GetGroupSddl() const = 0;
  virtual std::wstring GetDaclSddl() const = 0;
  virtual const std::wstring& ConstantText() const = 0;
  // What was filled in before a failure keeps its value.
  virtual bool Refresh(uint32_t flags) = 0;
  // True unless `error` says that the path is missing.
  virtual bool Exists() const = 0;
  // Lists the named streams that hold data. After a failure the thread's last error says why; only a
  // failed query also sets `error`.
  virtual bool ReadStreams() = 0;
  virtual bool MergeInheritedDacl() = 0;

  std::wstring path;
  std::wstring pathOnDisk;
  int32_t error = 0;  // The last failure; a later success does not clear it.
  std::vector<StreamInfo> streams;
};

class FileInfoImpl final : public FileInfoImplBase {
 public:
  using FileInfoImplBase::FileInfoImplBase;

  // A snapshot refreshed with RefreshExactCase, whether or not that succeeded.
  static std::shared_ptr<FileInfoImpl> Make(const std::wstring& path);

  bool IsFile() const override { return error == 0 && !IsDirectory(); }
  bool IsDirectory() const override { return data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY; }
  bool IsReparsePoint() const override { return data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT; }
  bool HasAttributeBit3() const override { return data.dwFileAttributes & (1 << 3); }
  uint64_t GetSize() const override { return uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow; }
  TalloFileInfo::FileID GetFileID() const override { return {data.nFileIndexHigh, data.nFileIndexLow}; }
  int64_t GetModificationTime() const override;
  int64_t GetCreationTime() const override;
  int64_t GetAccessTime() const override;
  int64_t GetVolumeSerial() const override;
  std::wstring GetOwner() const override { return ownerSddl; }
  std::wstring GetGroup() const override { return groupSddl; }
  std::wstring GetOwnerSddl() const override { return ownerSddl; }
  std::wstring GetGroupSddl() const override { return groupSddl; }
  std::wstring GetDaclSddl() const override { return daclSddl; }
  const std::wstring& ConstantText() const override;
  bool Refresh(uint32_t flags) override;
  bool Exists() const override { return !IsMissingError(error); }
  bool ReadStreams() override;
  bool MergeInheritedDacl() override;

 private:
  bool TakeSearchResult(const WIN32_FIND_DATAW& found, uint32_t flags);
  bool RefreshFromHandle(uint32_t flags);
  bool Fail(DWORD code);

  BY_HANDLE_FILE_INFORMATION data{};
  std::wstring daclSddl;
  std::wstring ownerSddl;
  std::wstring groupSddl;
};

}  // namespace tallo
