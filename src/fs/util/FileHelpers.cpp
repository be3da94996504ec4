#include "fs/util/FileHelpers.h"

#include <string_view>
#include <vector>

#include "core/Owner.h"
#include "util/string/strfmt.h"
#include "util/win/Files.h"

namespace tallo {
namespace {

// What lies behind a reparse point is not part of the tree.
bool MayEnter(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Deletes the files and the links of a folder, and returns its subfolders.
std::vector<std::wstring> DeleteFilesIn(const std::wstring& folder) {
  std::vector<std::wstring> subfolders;
  const auto pathOf = [&](const wchar_t* name) { return FormatWString(L"%s\\%s", folder.c_str(), name); };
  WIN32_FIND_DATAW entry;
  const UniqueSearch search(FindFirstFileW(pathOf(L"*.*").c_str(), &entry));
  for (bool found = bool(search); found; found = FindNextFileW(search.get(), &entry)) {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    std::wstring path = pathOf(entry.cFileName);
    if (path.empty()) continue;  // Out of memory.
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      DeleteFileEvenIfReadOnly(path.c_str());
    } else if (MayEnter(entry.dwFileAttributes)) {
      subfolders.push_back(std::move(path));
    } else {
      RemoveDirectoryW(path.c_str());
    }
  }
  return subfolders;
}

}  // namespace

MallocPtr<char> ReadWholeFile(const wchar_t* path, uint64_t* size) {
  *size = 0;
  const UniqueFile file(
      CreateFileW(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER length;
  if (!file || !GetFileSizeEx(file.get(), &length) || length.HighPart != 0) return nullptr;

  MallocPtr<char> bytes = TryAllocate<char>(uint64_t{1} + length.LowPart);
  DWORD read = 0;
  if (!bytes || !ReadFile(file.get(), bytes.get(), length.LowPart, &read, nullptr) ||
      read != length.LowPart) {
    return nullptr;
  }
  bytes[read] = 0;
  *size = read;
  return bytes;
}

bool ClearReadOnly(const wchar_t* path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
}

bool DeleteFileEvenIfReadOnly(const wchar_t* path) {
  if (DeleteFileW(path)) return true;
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  ClearReadOnly(path);
  return DeleteFileW(path);
}

bool DeleteFolderRecursive(const wchar_t* path) {
  // With the backslash that joins names to it, an empty path or a bare drive ("T:", "\\?\T:") would be a
  // root.
  if (!path || *path == 0 || std::wstring_view(path).ends_with(L':')) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }

  if (!MayEnter(GetFileAttributesW(path))) return RemoveDirectoryW(path);

  // A long path can nest thousands of folders, too many to recurse on a host's stack. Every folder comes
  // behind its parent in this list.
  std::vector<std::wstring> folders{path};
  for (size_t i = 0; i < folders.size(); ++i) {
    for (std::wstring& subfolder : DeleteFilesIn(folders[i])) folders.push_back(std::move(subfolder));
  }
  for (; folders.size() > 1; folders.pop_back()) RemoveDirectoryW(folders.back().c_str());
  return RemoveDirectoryW(path);
}

std::wstring GetPathOnDiskByHandle(HANDLE handle) {
  std::wstring path;
  DWORD length = MAX_PATH;
  // A result that does not fit is the size needed.
  while (length > path.size()) {
    path.resize(length);
    length = GetFinalPathNameByHandleW(handle, path.data(), length, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  path.resize(length);
  return length > 1 ? TrimRight(path, L"\\") : path;
}

std::wstring TrimRight(const std::wstring& text, const std::wstring& characters) {
  const size_t last = text.find_last_not_of(characters);
  return last == text.npos ? L"" : text.substr(0, last + 1);
}

}  // namespace tallo
