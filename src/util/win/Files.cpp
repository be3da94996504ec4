#include "util/win/Files.h"

#include <winnetwk.h>

#include <memory>
#include <string_view>

#include "core/Owner.h"
#include "util/string/strfmt.h"

namespace tallo {
namespace {

constexpr std::wstring_view kDevicePrefix = LR"(\\.\)";
constexpr size_t kLongPathCapacity = 32'767;
// Every call uses the same number, so a backup left by a failure is cleared by the next replacement.
constexpr unsigned kBackupNumber = 38;

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// A name derived from `path`; empty when it is too long for the form of that path.
template <typename Suffix>
std::wstring DeriveName(const wchar_t* format, const wchar_t* path, Suffix suffix) {
  const size_t capacity = std::wstring_view(path).starts_with(kLongPrefix) ? kLongPathCapacity : MAX_PATH;
  std::wstring name(capacity + 1, L'\0');
  name.resize(FormatToBufferW(name.data(), name.size(), format, path, suffix));
  return name.size() < capacity ? name : L"";
}

bool WriteWholeFile(const std::wstring& path, const void* data, size_t size) {
  const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!file || !WriteFile(file.get(), data, static_cast<DWORD>(size), &written, nullptr)) return false;
  return written == size || Fail(ERROR_DISK_FULL);
}

}  // namespace

bool FileExists(const wchar_t* path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const wchar_t* path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const wchar_t* FindFileName(const wchar_t* path) {
  const size_t separator = std::wstring_view(path).find_last_of(L"\\/");
  return separator == std::wstring_view::npos ? path : path + separator + 1;
}

bool IsAbsolutePath(const std::wstring& path) {
  const auto isSeparator = [&](size_t at) { return path[at] == L'\\' || path[at] == L'/'; };
  if (path.size() < 3) return false;
  return isSeparator(0) ? isSeparator(1) && !isSeparator(2) : path[1] == L':' && isSeparator(2);
}

std::wstring LongFormIfNeeded(const std::wstring& path) {
  if (path.size() < MAX_PATH || !IsAbsolutePath(path)) return path;
  // Windows takes the long form literally, so '/', ".." and doubled separators are resolved first.
  std::wstring full(path.size() + 1, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  if (full.starts_with(kLongPrefix) || full.starts_with(kDevicePrefix)) return path;
  return std::wstring(kLongPrefix) + (full.starts_with(L'\\') ? L"UNC" + full.substr(1) : full);
}

std::wstring GetUniversalName(const wchar_t* path) {
  if (!path) return {};
  DWORD size = 65'536;
  const auto buffer =
      std::make_unique_for_overwrite<UNIVERSAL_NAME_INFOW[]>(size / sizeof(UNIVERSAL_NAME_INFOW));
  if (WNetGetUniversalNameW(path, UNIVERSAL_NAME_INFO_LEVEL, buffer.get(), &size) != NO_ERROR || size == 0) {
    return path;
  }
  return buffer[0].lpUniversalName ? buffer[0].lpUniversalName : L"";
}

bool WriteFileReplace(const wchar_t* path, const void* data, size_t size) {
  const bool exists = FileExists(path);
  const std::wstring written = DeriveName(L"%s%s", path, exists ? L".new" : L"");
  const std::wstring backup = exists ? DeriveName(L"%s.%u.tmp", path, kBackupNumber) : L"";
  if (written.empty() || (exists && backup.empty())) return Fail(ERROR_FILENAME_EXCED_RANGE);

  if (!WriteWholeFile(written, data, size)) return false;
  if (!exists) return true;

  if (!ReplaceFileW(path, written.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                    nullptr)) {
    // A replacement can fail after it has moved the target to the backup, and a copy can fail half-way.
    // Both files stay until the target is whole again.
    if (!CopyFileW(written.c_str(), path, FALSE)) return false;
    DeleteFileW(written.c_str());
  }
  DeleteFileW(backup.c_str());
  return true;
}

}  // namespace tallo
