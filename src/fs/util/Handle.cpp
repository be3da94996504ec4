#include "fs/util/Handle.h"

#include <array>

#include "core/StdAfx.h"
#include "fs/util/FileHandle.h"
#include "fs/util/StreamHandle.h"
#include "util/win/Files.h"
#include "util/win/Time.h"

namespace tallo {
namespace {

struct ModeArguments {
  DWORD access;
  DWORD disposition;
  DWORD flags;
};

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

// By OpenMode.
constexpr std::array<ModeArguments, 7> kModes = {{
    {GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL},
    {kReadWrite, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL},
    {kReadWrite, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL},
    {0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS},
    {GENERIC_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL},
    {kReadWrite, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS},
    {kReadWrite, CREATE_NEW, FILE_ATTRIBUTE_NORMAL},
}};

const ModeArguments& ArgumentsOf(OpenMode mode) { return kModes[static_cast<size_t>(mode)]; }

bool SetTimesOf(HANDLE file, int64_t modificationTime, int64_t creationTime) {
  const FILETIME modified = UnixSecondsToFileTime(modificationTime);
  const FILETIME created = UnixSecondsToFileTime(creationTime);
  return SetFileTime(file, creationTime == TalloHandle::kKeepTime ? nullptr : &created, nullptr, &modified);
}

}  // namespace

bool IsWritingMode(OpenMode mode) {
  return mode != OpenMode::Closed && (ArgumentsOf(mode).access & GENERIC_WRITE);
}

UniqueFile OpenByMode(const wchar_t* path, OpenMode mode, bool noBuffering, uint32_t extraFlags,
                      uint32_t extraAccess) {
  const auto [access, disposition, flags] = ArgumentsOf(mode);
  if (noBuffering) extraFlags |= FILE_FLAG_NO_BUFFERING;
  UniqueFile file(
      CreateFileW(path, access | extraAccess, kShareAll, nullptr, disposition, flags | extraFlags, nullptr));
  if (file && mode == OpenMode::Append && !SetFilePointerEx(file.get(), {}, nullptr, FILE_END)) file.reset();
  return file;
}

std::wstring TalloHandle::GetName() {
  const ScopedLock guard = Lock();
  return FindFileName(path.c_str());
}

void TalloHandle::Close() {
  const ScopedLock guard = Lock();
  handle.reset();
  mode = OpenMode::Closed;
  lastError = 0;
}

bool TalloHandle::SetTimes(int64_t modificationTime, int64_t creationTime, IoResult* result) {
  return Check(IsOpen() ? SetTimesOf(handle.get(), modificationTime, creationTime)
                        : SetFileTimesByPath(GetFullPath().c_str(), modificationTime, creationTime),
               result);
}

bool TalloHandle::SetAttributes(uint32_t, IoResult* result) { return Fail(ERROR_NOT_SUPPORTED, result); }

BOOL TalloHandle::CancelIo() { return handle && ::CancelIo(handle.get()); }

void TalloHandle::RecordErrorIfClosed() {
  const DWORD error = GetLastError();
  const ScopedLock guard = Lock();
  if (!handle) lastError = static_cast<int32_t>(error);
}

bool TalloHandle::Fail(DWORD error, IoResult* result) {
  lastError = static_cast<int32_t>(error);
  if (result) result->error = lastError;
  return false;
}

std::shared_ptr<TalloHandle> CreateHandle(const std::wstring& path, HandleType type) {
  switch (type) {
    case HandleType::File:
    case HandleType::OtherFile: return std::make_shared<FileHandle>(path);
    case HandleType::Folder: return std::make_shared<FolderHandle>(path);
    case HandleType::Symlink: return std::make_shared<SymlinkHandle>(path);
    case HandleType::Stream:
      return std::make_shared<StreamHandle>(PathVector(path, PathVector::kDetectSeparator));
  }
  AssertionFailed(assertion::kUnknownHandleType);
}

bool SetFileTimesByPath(const wchar_t* path, int64_t modificationTime, int64_t creationTime) {
  FileHandle file(path ? path : L"");
  if (file.Open(OpenMode::Update)) return SetTimesOf(file.handle.get(), modificationTime, creationTime);
  SetLastError(file.lastError);
  return false;
}

}  // namespace tallo
