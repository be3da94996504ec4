// What all of the extension shares within its host process.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

namespace tallo {

// Set when the library is attached.
inline HINSTANCE moduleHandle = nullptr;

// Set by the first class request, so before any handler exists.
inline std::wstring modulePath;

// Where settings are read and the registration is written. DllInstall may move it to HKEY_LOCAL_MACHINE;
// nothing moves it back.
inline std::atomic<HKEY> registryRoot = HKEY_CURRENT_USER;

enum class InstallScope { Undecided = 0, PerUser = 1, PerMachine = 2 };

// Decided at most once, by a context-menu handler.
inline std::atomic<InstallScope> installScope = InstallScope::Undecided;

}  // namespace tallo
