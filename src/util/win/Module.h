#pragma once

#include <windows.h>

#include <string>

namespace tallo {

// The full path of a module, of any length; null names the host program. Empty on failure.
std::wstring GetModulePath(HMODULE module);

// GetProcAddress, typed. Null when the module or the function is missing.
template <typename Function>
Function* FindExport(HMODULE module, const char* name) noexcept {
  if (!module) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace tallo
