// Functions of the native layer, which are bound at run time.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <cstdint>

namespace tallo {

// Binds the table of native functions; true when all were found. May be repeated, on any thread.
bool BindNativeFunctions();

// Whole seconds since 1970 UTC; 0 for a time outside that 32-bit count, or without the native function.
uint32_t FileTimeToUnixSeconds(FILETIME time);

using QueryInformationFile = NTSTATUS NTAPI(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, FILE_INFORMATION_CLASS);

// NtQueryInformationFile, looked up once; null when it is missing.
QueryInformationFile* GetQueryInformationFile();

// Whether the file was deleted while this handle is open. False when that cannot be told.
bool IsDeletePending(HANDLE file);

}  // namespace tallo
