#include "util/win/Module.h"

namespace tallo {

std::wstring GetModulePath(HMODULE module) {
  // The call does not tell the length it needs; it fills the buffer with as much as fits.
  for (DWORD capacity = MAX_PATH;; capacity *= 2) {
    std::wstring path(capacity, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), capacity));
    if (path.size() < capacity) return path;
  }
}

}  // namespace tallo
