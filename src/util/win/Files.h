#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tallo {

// Keeps nobody from opening, renaming or deleting the file.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Begins the long form of a path, which MAX_PATH does not limit.
inline constexpr std::wstring_view kLongPrefix = LR"(\\?\)";

// Whether something other than a folder has this name, and whether a folder has.
bool FileExists(const wchar_t* path);
bool FolderExists(const wchar_t* path);

// Points into `path`, behind its last '\' or '/'.
const wchar_t* FindFileName(const wchar_t* path);

// "C:\..." or "\\server...". Any other form depends on the host's current drive or folder.
bool IsAbsolutePath(const std::wstring& path);

// "\\?\C:\..." or "\\?\UNC\server\..." for an absolute path of MAX_PATH characters or more, which Windows
// refuses in a host that has not opted into long paths. Any other path as it is.
std::wstring LongFormIfNeeded(const std::wstring& path);

// The UNC form of a path on a mapped network drive; any other path as it is.
std::wstring GetUniversalName(const wchar_t* path);

// Writes a whole file. An existing one is replaced through a side file, so that a failed call leaves no
// less than one whole copy: the target, "<path>.new" or the backup "<path>.<number>.tmp".
bool WriteFileReplace(const wchar_t* path, const void* data, size_t size);

}  // namespace tallo
