#include "fs/util/StreamHandle.h"

namespace tallo {

StreamHandle::StreamHandle(const PathVector& components)
    : DataHandle(components.Join(components.separator, 0)) {
  if (!components.empty()) streamName = components.back();
  if (components.size() > 1) filePath = components.Join(components.separator, components.size() - 1);
}

bool StreamHandle::SetSize(uint64_t size, IoResult* result) {
  const ScopedLock guard = Lock();
  return IsWritingMode(mode) ? DataHandle::SetSize(size, result) : Fail(ERROR_INVALID_HANDLE, result);
}

uint64_t StreamHandle::GetSize(IoResult* result) {
  const ScopedLock guard = Lock();
  const std::wstring fullPath = GetFullPath();
  const UniqueFile stream = OpenByMode(fullPath.c_str(), OpenMode::Read, false, 0, 0);
  LARGE_INTEGER size;
  if (stream && GetFileSizeEx(stream.get(), &size)) return static_cast<uint64_t>(size.QuadPart);
  if (result) result->error = static_cast<int32_t>(GetLastError());
  return 0;
}

bool StreamHandle::Open(OpenMode mode, bool noBuffering, uint32_t, uint32_t, bool) {
  const ScopedLock guard = Lock();
  Close();
  this->mode = mode;
  const std::wstring fullPath = GetFullPath();
  handle = OpenByMode(fullPath.c_str(), mode, noBuffering, 0, 0);
  return Check(bool(handle), nullptr);
}

bool StreamHandle::IsOpen() {
  const ScopedLock guard = Lock();
  return DataHandle::IsOpen();
}

bool StreamHandle::CopyFrom(const std::wstring& source, HandleType sourceType, void*) {
  const ScopedLock guard = Lock();
  return sourceType == HandleType::File ? CopyFromFile(source)
                                        : CopyFromHandle(*CreateHandle(source, sourceType));
}

bool StreamHandle::Delete(bool, IoResult* result) {
  const ScopedLock guard = Lock();
  return Check(DeleteFileW(GetFullPath().c_str()), result);
}

}  // namespace tallo
