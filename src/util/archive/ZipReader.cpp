#include "util/archive/ZipReader.h"

#include <climits>

#include "core/StdAfx.h"
#include "util/string/Encoding.h"

namespace tallo {
namespace {

constexpr int kIgnoreCase = 2;

// The size is the archive's word, so it may be more than minizip can count or memory can hold.
bool TryResize(ByteVector& bytes, uint64_t size) {
  if (size > INT_MAX) return false;
  try {
    bytes.resize(static_cast<size_t>(size));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void ZipReader::Open(std::shared_ptr<DataContainer> container) {
  archive.reset();
  entryNames.clear();
  source = std::move(container);
  if (source->GetStatus() != DataContainer::kAvailable) {
    status = source->GetStatus();
    return;
  }

  stream = {.base = static_cast<const uint8_t*>(source->GetData()), .size = source->GetSize()};
  archive.reset(OpenMemoryArchive(&stream));
  if (!archive) {
    status = kNotAnArchive;
    return;
  }

  for (int step = unzGoToFirstFile(archive.get()); step == UNZ_OK; step = unzGoToNextFile(archive.get())) {
    char name[MAX_PATH + 1] = {};  // minizip does not terminate a name that it cuts.
    unz_file_info unused;          // minizip 1.1 writes through this pointer even when it is null.
    if (unzGetCurrentFileInfo(archive.get(), &unused, name, MAX_PATH, nullptr, 0, nullptr, 0) == UNZ_OK) {
      entryNames.push_back(Utf8ToWide(name));
    }
  }
}

bool ZipReader::ReadEntry(const std::wstring& name, ByteVector& out) {
  const ScopedLock guard(lock);
  status = Extract(name.c_str() + name.starts_with(L'/'), out);
  return status == kOk;
}

int ZipReader::Extract(const wchar_t* name, ByteVector& out) {
  const auto failed = [&](int result, const wchar_t* diagnostic) {
    if (result != UNZ_OK) LogDiagnostic(kDiagnosticArchive, diagnostic, name, result);
    return result != UNZ_OK;
  };

  const unzFile zip = archive.get();
  if (failed(unzLocateFile(zip, WideToUtf8(name).c_str(), kIgnoreCase),
             L"ZIP: Can't locate [%s] in zip, error %d.")) {
    return kEntryNotFound;
  }
  unz_file_info64 info{};
  if (failed(unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0),
             L"ZIP: Can't get info from zip for [%s], error %d.") ||
      failed(unzOpenCurrentFile(zip), L"ZIP: Can't open [%s] from zip, error %d.")) {
    return kEntryNotOpened;
  }

  // Built without bzip2, minizip still opens such an entry, and hands out its packed bytes unchecked.
  const bool whole =
      info.compression_method != Z_BZIP2ED && TryResize(out, info.uncompressed_size) &&
      unzReadCurrentFile(zip, out.data(), static_cast<unsigned>(out.size())) == static_cast<int>(out.size());
  // Closing the entry is what checks its CRC.
  const bool intact = !failed(unzCloseCurrentFile(zip), L"ZIP: Can't close [%s] in zip, error %d.");
  if (whole && intact) return kOk;

  if (!whole) LogDiagnostic(kDiagnosticArchive, L"ZIP: Read [%s] from zip is empty.", name);
  out.clear();
  return kEntryDamaged;
}

}  // namespace tallo
