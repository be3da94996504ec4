#pragma once

#include <string>

#include "core/StdAfx.h"

namespace tallo {

// The file's bytes with a NUL behind them; or null and a size of 0, never a part of the file.
MallocPtr<char> ReadWholeFile(const wchar_t* path, uint64_t* size);

// True when the read-only attribute was set and is now cleared.
bool ClearReadOnly(const wchar_t* path);

// DeleteFileW, tried once more without the read-only attribute when access is denied.
bool DeleteFileEvenIfReadOnly(const wchar_t* path);

// Deletes what it can of a tree, and tells whether the folder itself is gone; if not, the thread's last
// error says why. Of a junction or a symbolic link only the link is removed. An empty path and a bare drive
// are refused.
bool DeleteFolderRecursive(const wchar_t* path);

// The normalised path with its "\\?\" prefix and without trailing backslashes; empty on failure.
std::wstring GetPathOnDiskByHandle(HANDLE handle);

std::wstring TrimRight(const std::wstring& text, const std::wstring& characters);

}  // namespace tallo
