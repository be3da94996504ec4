#include "util/archive/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace tallo {
namespace {

MemoryStream& Self(void* stream) { return *static_cast<MemoryStream*>(stream); }

}  // namespace

void* MemoryStream::Open(void*, const void* path, int) { return const_cast<void*>(path); }

uLong MemoryStream::Read(void*, void* stream, void* buffer, uLong count) {
  MemoryStream& self = Self(stream);
  if (self.position >= self.size || count == 0) {
    self.error = 0;  // The end of the data is not an error.
    return 0;
  }
  count = static_cast<uLong>(std::min<uint64_t>(count, self.size - self.position));
  std::memcpy(buffer, self.base + self.position, count);
  self.position += count;
  return count;
}

uLong MemoryStream::Write(void*, void*, const void*, uLong) { return 0; }

ZPOS64_T MemoryStream::Tell(void*, void* stream) { return Self(stream).position; }

long MemoryStream::Seek(void*, void* stream, ZPOS64_T offset, int origin) {
  MemoryStream& self = Self(stream);
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: self.position = offset; return 0;
    case ZLIB_FILEFUNC_SEEK_CUR: self.position += offset; return 0;
    case ZLIB_FILEFUNC_SEEK_END: self.position = self.size + offset; return 0;
    default: return -1;
  }
}

int MemoryStream::Close(void*, void*) { return 0; }

int MemoryStream::Error(void*, void* stream) { return Self(stream).error; }

unzFile OpenMemoryArchive(MemoryStream* stream) {
  zlib_filefunc64_def callbacks{
      .zopen64_file = MemoryStream::Open,
      .zread_file = MemoryStream::Read,
      .zwrite_file = MemoryStream::Write,
      .ztell64_file = MemoryStream::Tell,
      .zseek64_file = MemoryStream::Seek,
      .zclose_file = MemoryStream::Close,
      .zerror_file = MemoryStream::Error,
      .opaque = nullptr,
  };
  return unzOpen2_64(stream, &callbacks);
}

}  // namespace tallo
