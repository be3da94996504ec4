#pragma once

#include <unzip.h>

#include <cstdint>

namespace tallo {

// A block of memory as the file that minizip reads. The static members are minizip's I/O callbacks.
struct MemoryStream {
  static void* Open(void* opaque, const void* path, int mode);
  static uLong Read(void* opaque, void* stream, void* buffer, uLong count);
  static uLong Write(void* opaque, void* stream, const void* buffer, uLong count);
  static ZPOS64_T Tell(void* opaque, void* stream);
  static long Seek(void* opaque, void* stream, ZPOS64_T offset, int origin);
  static int Close(void* opaque, void* stream);
  static int Error(void* opaque, void* stream);

  const uint8_t* base = nullptr;
  uint64_t size = 0;
  uint64_t position = 0;  // From `base`. A seek may put it past the end, where reads give nothing.
  int error = 0;
};

// Null when the bytes are no archive. The stream must outlive the result, which unzClose frees.
unzFile OpenMemoryArchive(MemoryStream* stream);

}  // namespace tallo
