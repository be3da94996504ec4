// Replaces one imported function of a module for a scope, where Wine lacks a behaviour or a call must
// fail on demand. The fake gets the real function first, then the call's arguments:
//
//   const auto swap = SWAP_IMPORT(ThisProgram(), Sleep, [](auto real, DWORD ms) { real(ms / 100); });
#pragma once

#include <windows.h>

#include <optional>
#include <type_traits>
#include <utility>

#define SWAP_IMPORT(module, name, ...) ::tallo::test::SwapImport<decltype(&name)>(module, #name, __VA_ARGS__)

// Makes every call return `result` and leave `error` as the thread's last error.
#define FAIL_IMPORT(module, name, result, error) \
  SWAP_IMPORT(module, name, [=](auto...) {       \
    SetLastError(error);                         \
    return result;                               \
  })

namespace tallo::test {

inline HMODULE ThisProgram() { return GetModuleHandleW(nullptr); }

// Points a module's import slot at another function until the end of the scope.
class [[nodiscard]] ImportSwap {
 public:
  // Stores the slot's function in `previous` before it swaps. Throws when the module has no such import.
  ImportSwap(HMODULE module, const char* name, void* replacement, void*& previous);
  ~ImportSwap();
  ImportSwap(const ImportSwap&) = delete;
  ImportSwap& operator=(const ImportSwap&) = delete;

 private:
  void** slot;
  void* saved;
};

// Every lambda has a type of its own, so every swap in the source gets its own thunk and statics.
template <typename Function, typename Fake, typename Result, typename... Arguments>
struct Thunk {
  static inline std::optional<Fake> fake;
  static inline void* real;

  static Result Cdecl(Arguments... arguments) {
    return (*fake)(reinterpret_cast<Function>(real), arguments...);
  }
  static Result WINAPI Stdcall(Arguments... arguments) { return Cdecl(arguments...); }
  static void* Entry() {
    return std::is_same_v<Function, decltype(&Stdcall)> ? reinterpret_cast<void*>(&Stdcall)
                                                        : reinterpret_cast<void*>(&Cdecl);
  }
};

template <typename Fake, typename Result, typename... Arguments>
auto ThunkFor(Result (*function)(Arguments...)) -> Thunk<decltype(function), Fake, Result, Arguments...>;
#ifndef _WIN64
template <typename Fake, typename Result, typename... Arguments>
auto ThunkFor(Result(WINAPI* function)(Arguments...))
    -> Thunk<decltype(function), Fake, Result, Arguments...>;
#endif

template <typename Function, typename Fake>
ImportSwap SwapImport(HMODULE module, const char* name, Fake fake) {
  using Target = decltype(ThunkFor<Fake>(Function{}));
  Target::fake.emplace(std::move(fake));
  return ImportSwap(module, name, Target::Entry(), Target::real);
}

}  // namespace tallo::test
