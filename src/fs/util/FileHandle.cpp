#include "fs/util/FileHandle.h"

#include "fs/util/FileHelpers.h"
#include "fs/util/FileInfo.h"
#include "util/win/Files.h"

namespace tallo {
namespace {

std::shared_ptr<FileInfoImpl> TakeSnapshot(const std::wstring& path, IoResult* result) {
  std::shared_ptr<FileInfoImpl> snapshot = FileInfoImpl::Make(path);
  if (result) *result = {snapshot->error, 0};
  return snapshot;
}

// How a volume without streams refuses to list them.
bool IsUnsupportedError(DWORD error) {
  return error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
}

}  // namespace

int64_t FileHandle::GetModificationTime(IoResult* result) {
  return TakeSnapshot(path, result)->GetModificationTime();
}

uint64_t FileHandle::GetSize(IoResult* result) { return TakeSnapshot(path, result)->GetSize(); }

bool FileHandle::Open(OpenMode mode, bool noBuffering, uint32_t extraFlags, uint32_t extraAccess, bool) {
  const ScopedLock guard = Lock();
  Close();
  this->mode = mode;
  this->noBuffering = noBuffering;
  TryOpen(extraFlags, extraAccess);
  // The second attempt goes without the extras, and the attribute stays cleared even when it fails.
  if (lastError == ERROR_ACCESS_DENIED && IsWritingMode(mode) && ClearReadOnly(path.c_str())) {
    TryOpen(0, 0);
  }
  return IsOpen();
}

void FileHandle::TryOpen(uint32_t extraFlags, uint32_t extraAccess) {
  lastError = 0;
  handle = OpenByMode(path.c_str(), mode, noBuffering, extraFlags, extraAccess);
  RecordErrorIfClosed();
}

bool FileHandle::CopyFrom(const std::wstring& source, HandleType sourceType, void*) {
  const ScopedLock guard = Lock();
  if (sourceType == HandleType::File) return CopyFromFile(source);
  return sourceType == HandleType::Stream && CopyFromHandle(*CreateHandle(source, sourceType));
}

bool FileHandle::Delete(bool, IoResult* result) {
  const ScopedLock guard = Lock();
  return Check(DeleteFileEvenIfReadOnly(path.c_str()), result);
}

bool FileHandle::DeleteAllStreams() {
  const ScopedLock guard = Lock();
  const std::shared_ptr<FileInfoImpl> snapshot = FileInfoImpl::Make(path);
  if (!snapshot->ReadStreams()) {
    // The snapshot's own error cannot tell: it also reads "not found" for a name in another letter case.
    const DWORD error = GetLastError();
    return IsMissingError(error) || IsUnsupportedError(error) || Fail(error, nullptr);
  }

  bool allDeleted = true;
  for (const StreamInfo& stream : snapshot->streams) {
    if (!CreateHandle(path + L'\\' + stream.name, HandleType::Stream)->Delete(false)) allDeleted = false;
  }
  return allDeleted;
}

bool FileHandle::Create(bool flag) {
  const ScopedLock guard = Lock();
  Assert(!IsOpen(), assertion::kCreateWhileOpen);
  if (!Open(OpenMode::Truncate, false, 0, 0, flag)) return false;
  Close();
  return true;
}

bool FileHandle::SetValidData(uint64_t length, IoResult* result) {
  const ScopedLock guard = Lock();
  if (!handle) return Fail(ERROR_INVALID_HANDLE, result);
  return SetSize(length, result) &&
         Check(SetFileValidData(handle.get(), static_cast<LONGLONG>(length)), result);
}

bool FileHandle::SetAttributes(uint32_t attributes, IoResult* result) {
  return Check(SetFileAttributesW(path.c_str(), attributes), result);
}

bool FolderHandle::Delete(bool recursive, IoResult* result) {
  const ScopedLock guard = Lock();
  return Check(recursive ? DeleteFolderRecursive(path.c_str()) : RemoveDirectoryW(path.c_str()), result);
}

bool FolderHandle::Create(bool) {
  const ScopedLock guard = Lock();
  if (CreateDirectoryW(path.c_str(), nullptr)) return true;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    return !FileExists(path.c_str()) || Fail(ERROR_ALREADY_EXISTS, nullptr);
  }
  RecordErrorIfClosed();
  return false;
}

uint32_t SymlinkHandle::Write(const void* data, size_t) {
  const ScopedLock guard = Lock();
  target = data ? static_cast<const wchar_t*>(data) : L"";
  return static_cast<uint32_t>(target.size());
}

bool SymlinkHandle::Create(bool) {
  const ScopedLock guard = Lock();
  return true;
}

}  // namespace tallo
