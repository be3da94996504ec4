#include "fs/util/FileInfo.h"

#include <ntsecapi.h>

#include <cstring>
#include <cwchar>
#include <string_view>

#include "core/Owner.h"
#include "fs/util/FileHelpers.h"
#include "fs/util/Security.h"
#include "util/path/PathVector.h"
#include "util/string/Encoding.h"
#include "util/string/strfmt.h"
#include "util/win/Files.h"
#include "util/win/Native.h"

namespace tallo {
namespace {

constexpr auto kStatusBufferOverflow = static_cast<NTSTATUS>(0x80000005);

const std::wstring kEmptyText;

std::wstring ParentOf(const std::wstring& path) {
  PathVector components(path, L'\\');
  if (!components.empty()) components.pop_back();
  return components.Join(components.separator, 0);
}

// Without a backslash, "C:" would open the drive's current folder and "\\?\C:" its volume.
std::wstring NameToOpen(const std::wstring& path) {
  const std::wstring root = PathVector(path, PathVector::kDetectSeparator).VolumeRoot();
  const bool isDrive = root.ends_with(L':') && (path == root || path == std::wstring(kLongPrefix) + root);
  return isDrive ? root + L'\\' : path;
}

// The entries have the layout of FILE_STREAM_INFO, and names of the form ":name:$DATA".
std::vector<StreamInfo> ParseStreamEntries(std::string_view entries) {
  constexpr size_t kHeaderSize = offsetof(FILE_STREAM_INFO, StreamName);
  constexpr std::wstring_view kSuffix = L":$DATA";
  std::vector<StreamInfo> streams;
  while (entries.size() >= kHeaderSize) {
    FILE_STREAM_INFO header;
    std::memcpy(&header, entries.data(), kHeaderSize);
    if (header.StreamNameLength > entries.size() - kHeaderSize) break;
    std::wstring name(header.StreamNameLength / sizeof(wchar_t), L'\0');
    std::memcpy(name.data(), entries.data() + kHeaderSize, name.size() * sizeof(wchar_t));

    const auto size = static_cast<uint64_t>(header.StreamSize.QuadPart);
    if (name.size() > 1 + kSuffix.size() && name.find(kSuffix) != name.npos && size != 0) {
      streams.push_back({name.substr(1, name.size() - 1 - kSuffix.size()), size});
    }
    if (header.NextEntryOffset == 0 || header.NextEntryOffset > entries.size()) break;
    entries.remove_prefix(header.NextEntryOffset);
  }
  return streams;
}

}  // namespace

std::wstring TalloFileInfo::FileID::ToWString() const { return FormatWString(L"%Lu:%Lu", high, low); }

std::string TalloFileInfo::FileID::ToString() const { return WideToUtf8(ToWString().c_str()); }

bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

std::shared_ptr<FileInfoImpl> FileInfoImpl::Make(const std::wstring& path) {
  auto snapshot = std::make_shared<FileInfoImpl>(path);
  snapshot->Refresh(RefreshExactCase);
  return snapshot;
}

int64_t FileInfoImpl::GetModificationTime() const { return FileTimeToUnixSeconds(data.ftLastWriteTime); }

int64_t FileInfoImpl::GetCreationTime() const { return FileTimeToUnixSeconds(data.ftCreationTime); }

int64_t FileInfoImpl::GetAccessTime() const { return FileTimeToUnixSeconds(data.ftLastAccessTime); }

int64_t FileInfoImpl::GetVolumeSerial() const {
  return path.empty() || error != 0 ? -1 : int64_t{data.dwVolumeSerialNumber};
}

const std::wstring& FileInfoImpl::ConstantText() const { return kEmptyText; }

bool FileInfoImpl::MergeInheritedDacl() { return MergeInheritedAces(daclSddl); }

bool FileInfoImpl::Fail(DWORD code) {
  error = static_cast<int32_t>(code);
  return false;
}

bool FileInfoImpl::Refresh(uint32_t flags) {
  if (flags & (RefreshSecurity | RefreshByHandle | RefreshFinalPath)) return RefreshFromHandle(flags);

  WIN32_FIND_DATAW found;
  if (UniqueSearch(
          FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0))) {
    return TakeSearchResult(found, flags);
  }
  // What cannot be searched for may still open.
  const DWORD code = GetLastError();
  const bool mayOpen =
      code == ERROR_ACCESS_DENIED || code == ERROR_BAD_PATHNAME || code == ERROR_INVALID_NAME;
  return mayOpen ? RefreshFromHandle(flags) : Fail(code);
}

bool FileInfoImpl::TakeSearchResult(const WIN32_FIND_DATAW& found, uint32_t flags) {
  data = {};
  data.dwFileAttributes = found.dwFileAttributes;
  data.ftCreationTime = found.ftCreationTime;
  data.ftLastAccessTime = found.ftLastAccessTime;
  data.ftLastWriteTime = found.ftLastWriteTime;
  data.nFileSizeHigh = found.nFileSizeHigh;
  data.nFileSizeLow = found.nFileSizeLow;
  if (!(flags & RefreshExactCase)) return true;

  const bool exact = std::wcscmp(found.cFileName, FindFileName(path.c_str())) == 0;
  pathOnDisk = exact ? path : CombinePath(ParentOf(path), found.cFileName);
  return exact || Fail(ERROR_FILE_NOT_FOUND);
}

bool FileInfoImpl::RefreshFromHandle(uint32_t flags) {
  const auto failWith = [&](const wchar_t* diagnostic) {
    const DWORD code = GetLastError();
    LogDiagnostic(kDiagnosticFileInfo, diagnostic, path.c_str(), code);
    return Fail(code);
  };

  const std::wstring name = NameToOpen(path);
  const UniqueFile file(CreateFileW(name.c_str(), flags & RefreshSecurity ? READ_CONTROL : 0, kShareAll,
                                    nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return Fail(GetLastError());

  BY_HANDLE_FILE_INFORMATION record;
  if (!GetFileInformationByHandle(file.get(), &record)) {
    return failWith(L"FILE_INFO[%s]: GetFileInformationByHandle failed, error - %u");
  }
  data = record;

  if (flags & (RefreshExactCase | RefreshFinalPath)) {
    pathOnDisk = GetPathOnDiskByHandle(file.get());
    if (pathOnDisk.empty()) return failWith(L"FILE_INFO[%s]: GetPathOnDiskByHandle failed, error - %u");
    if ((flags & RefreshExactCase) &&
        std::wcscmp(FindFileName(pathOnDisk.c_str()), FindFileName(path.c_str())) != 0) {
      return Fail(ERROR_FILE_NOT_FOUND);
    }
  }

  if (flags & RefreshSecurity) {
    SecurityTexts texts;
    if (const int code = ReadSecurityTexts(file.get(), texts, IsFile(), flags & RefreshKeepInherited)) {
      return Fail(code);
    }
    ownerSddl = std::move(texts.owner);
    groupSddl = std::move(texts.group);
    daclSddl = std::move(texts.dacl);
  }
  return true;
}

bool FileInfoImpl::ReadStreams() {
  streams.clear();
  QueryInformationFile* const query = GetQueryInformationFile();
  if (!query) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return false;
  }
  const UniqueFile file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return false;

  constexpr ULONG kStep = 1024;
  MallocPtr<char> buffer;
  ULONG size = 0;
  NTSTATUS status;
  do {
    size += kStep;
    CheckedReallocate(buffer, size);
    std::memset(buffer.get(), 0, size);
    IO_STATUS_BLOCK io{};
    status = query(file.get(), &io, buffer.get(), size, FileStreamInformation);
  } while (status == kStatusBufferOverflow);

  if (status != 0) {
    const DWORD code = LsaNtStatusToWinError(status);
    SetLastError(code);
    return Fail(code);
  }
  streams = ParseStreamEntries({buffer.get(), size});
  return true;
}

}  // namespace tallo
