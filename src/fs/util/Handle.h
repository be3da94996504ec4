#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Owner.h"
#include "core/ScopedLock.h"

namespace tallo {

// An optional out-record. Most operations write only `error`, and only when they fail.
struct IoResult {
  int32_t error = 0;
  uint32_t count = 0;
};

enum class HandleType { File = 1, Folder = 2, Symlink = 3, OtherFile = 4, Stream = 5 };

enum class OpenMode : int32_t {
  Closed = -1,
  Read = 0,       // An existing file.
  ReadWrite = 1,  // Created when missing.
  Truncate = 2,   // Read and write; emptied or created.
  NoAccess = 3,   // An existing file or folder, without access to its data.
  Append = 4,     // Write only; created when missing, positioned at the end.
  Update = 5,     // Read and write an existing file or folder.
  CreateNew = 6,  // Read and write a file that must not exist yet.
};

bool IsWritingMode(OpenMode mode);

// Every mode shares read, write and delete access. After a failure the thread's last error says why.
UniqueFile OpenByMode(const wchar_t* path, OpenMode mode, bool noBuffering, uint32_t extraFlags,
                      uint32_t extraAccess);

// A file, folder, symbolic link or alternate data stream: its path, and a Win32 handle while it is open.
// For one thread at a time unless it has a `lock`. A transfer is one Win32 call, of less than 4 GiB.
class TalloHandle {
 public:
  // As the offset of WriteAt: wherever the file ends at that moment.
  static constexpr uint64_t kAtEnd = UINT64_MAX;
  // As the creation time of SetTimes: leave it as it is.
  static constexpr int64_t kKeepTime = -1;

  explicit TalloHandle(const std::wstring& path) : path(path) {}
  virtual ~TalloHandle() = default;

  virtual bool Seek(uint64_t offset) = 0;
  virtual bool SetSize(uint64_t size, IoResult* result = nullptr) = 0;
  virtual std::wstring GetName();
  // Times are seconds since 1970. Time and size go by the path, so the handle need not be open.
  virtual int64_t GetModificationTime(IoResult* = nullptr) { return -1; }
  virtual uint64_t GetSize(IoResult* = nullptr) { return 0; }
  virtual bool Open(OpenMode mode, bool noBuffering = false, uint32_t extraFlags = 0,
                    uint32_t extraAccess = 0, bool reserved = false) = 0;
  virtual void Close();
  virtual bool IsOpen() = 0;
  virtual bool ConstantQuery1() = 0;
  virtual bool ConstantQuery2() { return false; }
  virtual bool ConstantOperation1() { return true; }
  virtual bool ConstantOperation2() { return false; }
  virtual uint32_t Read(void* buffer, size_t count) = 0;
  virtual uint32_t ReadAt(void* buffer, size_t count, uint64_t offset, IoResult* result = nullptr) = 0;
  virtual uint32_t Write(const void* data, size_t count) = 0;
  virtual uint32_t WriteAt(const void* data, size_t count, uint64_t offset, IoResult* result = nullptr) = 0;
  virtual bool Flush(IoResult* = nullptr) { return false; }
  virtual bool CopyFrom(const std::wstring& source, HandleType sourceType, void* reserved = nullptr) = 0;
  virtual bool Delete(bool recursive, IoResult* result = nullptr) = 0;
  virtual bool DeleteAllStreams() { return false; }
  virtual bool Create(bool /*flag*/) { return false; }
  virtual bool IsDeletePending() { return false; }
  virtual bool SetValidData(uint64_t /*length*/, IoResult* = nullptr) { return true; }
  virtual bool SetTimes(int64_t modificationTime, int64_t creationTime, IoResult* result = nullptr);
  virtual bool SetAttributes(uint32_t attributes, IoResult* result = nullptr);
  virtual HandleType GetType() = 0;
  virtual BOOL CancelIo();

  // The name under which Win32 knows the object.
  virtual std::wstring GetFullPath() const { return path; }

  const std::wstring path;
  UniqueFile handle;
  OpenMode mode = OpenMode::Closed;  // Of the last Open, also when that failed.
  int32_t lastError = 0;             // Outlives later successes, until a Close or a Seek.
  bool noBuffering = false;
  std::unique_ptr<CriticalSection> lock;
  bool skipAccounting = true;  // When clear, transfers count in the thread's ThreadIoStats.

 protected:
  ScopedLock Lock() { return ScopedLock(lock ? lock->get() : nullptr); }
  void RecordErrorIfClosed();
  // Records the error here and in `result`, and returns false.
  bool Fail(DWORD error, IoResult* result);
  // Returns `succeeded`; when that is false, records the thread's last error.
  bool Check(bool succeeded, IoResult* result) { return succeeded || Fail(GetLastError(), result); }
};

// A closed handle of the given type. For a stream, the last component of the path is the stream's name.
std::shared_ptr<TalloHandle> CreateHandle(const std::wstring& path, HandleType type);

// Works on files and folders. After a failure the thread's last error says why.
bool SetFileTimesByPath(const wchar_t* path, int64_t modificationTime, int64_t creationTime);

}  // namespace tallo
