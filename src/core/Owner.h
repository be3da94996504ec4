#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>

namespace tallo {

// Puts the thread's last error back at the end of the scope.
class [[nodiscard]] LastErrorKeeper {
 public:
  ~LastErrorKeeper() { SetLastError(error); }

 private:
  DWORD error = GetLastError();
};

// The one owner of a Windows handle or block; `kNone` is the value that stands for none. Closing keeps the
// thread's last error, since callers read it afterwards.
template <typename Handle, auto kClose, intptr_t kNone = 0>
class Owner {
 public:
  Owner() = default;
  explicit Owner(Handle handle) noexcept : handle(handle) {}
  Owner(Owner&& other) noexcept : handle(other.release()) {}
  Owner& operator=(Owner&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Owner() { reset(); }

  explicit operator bool() const noexcept { return handle != None(); }
  Handle get() const noexcept { return handle; }
  Handle release() noexcept { return std::exchange(handle, None()); }

  void reset(Handle replacement = None()) noexcept {
    const Handle old = std::exchange(handle, replacement);
    if (old == None()) return;
    const LastErrorKeeper keeper;
    kClose(old);
  }

  // For a function that stores a new handle through a pointer.
  Handle* put() noexcept {
    reset();
    return &handle;
  }

 private:
  static Handle None() noexcept { return reinterpret_cast<Handle>(kNone); }

  Handle handle = None();
};

// Files, pipes and searches report failure as INVALID_HANDLE_VALUE, other kernel objects as null.
using UniqueFile = Owner<HANDLE, CloseHandle, -1>;
using UniqueSearch = Owner<HANDLE, FindClose, -1>;
using UniqueHandle = Owner<HANDLE, CloseHandle>;
using UniqueKey = Owner<HKEY, RegCloseKey>;
using UniqueModule = Owner<HMODULE, FreeLibrary>;
using UniqueIcon = Owner<HICON, DestroyIcon>;
using UniqueBitmap = Owner<HBITMAP, DeleteObject>;
template <typename Pointer>
using UniqueLocal = Owner<Pointer, LocalFree>;

}  // namespace tallo
