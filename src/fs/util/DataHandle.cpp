#include "fs/util/DataHandle.h"

#include "core/StdAfx.h"
#include "util/win/Native.h"

namespace tallo {

bool DataHandle::Seek(uint64_t offset) {
  const ScopedLock guard = Lock();
  if (!handle) return false;
  lastError = 0;
  return Check(
      SetFilePointerEx(handle.get(), {.QuadPart = static_cast<LONGLONG>(offset)}, nullptr, FILE_BEGIN),
      nullptr);
}

bool DataHandle::SetSize(uint64_t size, IoResult* result) {
  const ScopedLock guard = Lock();
  if (!handle) return Fail(ERROR_INVALID_HANDLE, result);
  FILE_END_OF_FILE_INFO end{{.QuadPart = static_cast<LONGLONG>(size)}};
  return Check(SetFileInformationByHandle(handle.get(), FileEndOfFileInfo, &end, sizeof end), result);
}

uint32_t DataHandle::Read(void* buffer, size_t count) {
  return Transfer(IoDirection::Read, buffer, count, std::nullopt, nullptr);
}

uint32_t DataHandle::ReadAt(void* buffer, size_t count, uint64_t offset, IoResult* result) {
  return Transfer(IoDirection::Read, buffer, count, offset, result);
}

uint32_t DataHandle::Write(const void* data, size_t count) {
  return Transfer(IoDirection::Write, const_cast<void*>(data), count, std::nullopt, nullptr);
}

uint32_t DataHandle::WriteAt(const void* data, size_t count, uint64_t offset, IoResult* result) {
  return Transfer(IoDirection::Write, const_cast<void*>(data), count, offset, result);
}

uint32_t DataHandle::Transfer(IoDirection direction, void* bytes, size_t count,
                              std::optional<uint64_t> offset, IoResult* result) {
  if (result) *result = {};
  const ScopedLock guard = Lock();
  const bool writing = direction == IoDirection::Write;
  if (!handle || (writing && !AcceptsWrite(count))) return 0;

  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset.value_or(0));
  position.OffsetHigh = static_cast<DWORD>(offset.value_or(0) >> 32);
  OVERLAPPED* const where = offset ? &position : nullptr;
  const auto wanted = static_cast<DWORD>(count);
  DWORD moved = 0;
  Check(writing ? WriteFile(handle.get(), bytes, wanted, &moved, where)
                : ReadFile(handle.get(), bytes, wanted, &moved, where),
        nullptr);

  if (!skipAccounting) CountTransfer(direction, moved);
  if (result) *result = {lastError, moved};
  return moved;
}

bool DataHandle::Flush(IoResult* result) {
  const ScopedLock guard = Lock();
  if (!handle) return Fail(ERROR_INVALID_HANDLE, result);
  if (FlushFileBuffers(handle.get())) return true;
  // A failed flush is reported to the caller alone, not kept in lastError.
  if (result) result->error = static_cast<int32_t>(GetLastError());
  return false;
}

bool DataHandle::IsDeletePending() {
  const ScopedLock guard = Lock();
  return tallo::IsDeletePending(handle.get());
}

bool DataHandle::CopyFromFile(const std::wstring& source) {
  const std::wstring destination = GetFullPath();
  const bool copied = CopyFileW(source.c_str(), destination.c_str(), FALSE);
  RecordErrorIfClosed();
  return copied;
}

bool DataHandle::CopyFromHandle(TalloHandle& source) {
  if (!source.Open(OpenMode::Read)) return Fail(source.lastError, nullptr);
  // GetSize would give 0 for a failure too.
  LARGE_INTEGER size;
  if (!Check(GetFileSizeEx(source.handle.get(), &size), nullptr)) return false;
  if (size.HighPart != 0) return Fail(ERROR_FILE_TOO_LARGE, nullptr);

  const DWORD count = size.LowPart;
  const MallocPtr<char> bytes = TryAllocate<char>(uint64_t{1} + count);
  if (!bytes) return Fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  if (source.Read(bytes.get(), count) != count) {
    return Fail(source.lastError != 0 ? source.lastError : ERROR_HANDLE_EOF, nullptr);
  }

  if (!Open(OpenMode::Truncate)) return false;
  const bool copied = count != 0 && Write(bytes.get(), count) == count && Flush();
  Close();
  return copied;
}

}  // namespace tallo
