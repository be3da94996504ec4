#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Owner.h"
#include "core/ScopedLock.h"
#include "util/archive/ByteVector.h"
#include "util/archive/DataContainer.h"
#include "util/archive/MemoryStream.h"

namespace tallo {

// Reads a ZIP archive in place. Once it is open, ReadEntry may be called from several threads.
class ZipReader {
 public:
  // The values of `status`. After Open it may also be the status of a container without bytes.
  static constexpr int kOk = 0;
  static constexpr int kEntryNotFound = 1;
  static constexpr int kEntryDamaged = 2;
  static constexpr int kEntryNotOpened = 3;
  static constexpr int kNotAnArchive = 4;

  void Open(std::shared_ptr<DataContainer> container);
  // The name may begin with '/', and the case of its ASCII letters does not matter.
  bool ReadEntry(const std::wstring& name, ByteVector& out);

  int status = kOk;
  std::vector<std::wstring> entryNames;  // In the order of the central directory.

 private:
  int Extract(const wchar_t* name, ByteVector& out);

  std::shared_ptr<DataContainer> source;
  MemoryStream stream;
  CriticalSection lock;  // minizip keeps one current entry for the whole archive.
  Owner<unzFile, unzClose> archive;
};

}  // namespace tallo
