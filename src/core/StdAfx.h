// The core library's base header: assertions, allocation and the diagnostic sink.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tallo {

// What a failed assertion reports. The numbers identify an assertion; they do not follow the source.
struct AssertionSite {
  const char* source;
  int line;
};

namespace assertion {
inline constexpr AssertionSite kAllocation{"core/StdAfx", 486};
inline constexpr AssertionSite kReallocation{"core/StdAfx", 493};
inline constexpr AssertionSite kUnknownHandleType{"fs/util/Handle", 50};
inline constexpr AssertionSite kCreateWhileOpen{"fs/util/Handle", 719};
inline constexpr AssertionSite kNegativePadding{"util/string/strfmt", 125};
inline constexpr AssertionSite kUrlTextTooLong{"util/string/strfmt", 490};
inline constexpr AssertionSite kEscapedTextTooLong{"util/string/strfmt", 519};
inline constexpr AssertionSite kConversionB{"util/string/strfmt", 691};
inline constexpr AssertionSite kConversionD{"util/string/strfmt", 697};
}  // namespace assertion

// Reports the site on the standard error stream and ends the process, in every build. Only
// programming errors and exhausted memory may lead here, never outside input.
[[noreturn]] void AssertionFailed(AssertionSite site) noexcept;

inline void Assert(bool condition, AssertionSite site) noexcept {
  if (!condition) AssertionFailed(site);
}

struct FreeDeleter {
  void operator()(void* block) const noexcept { std::free(block); }
};

// Owns a block of the C heap.
template <typename T>
using MallocPtr = std::unique_ptr<T[], FreeDeleter>;

// Room for `count` elements, uninitialised; null when there is none.
template <typename T>
MallocPtr<T> TryAllocate(uint64_t count) noexcept {
  if (count > PTRDIFF_MAX / sizeof(T)) return nullptr;
  return MallocPtr<T>(static_cast<T*>(std::malloc(static_cast<size_t>(count) * sizeof(T))));
}

// Resizes the block and keeps its contents. On failure the block stays as it was.
bool TryReallocate(MallocPtr<char>& block, size_t size) noexcept;

// These two fail an assertion when there is no memory.
MallocPtr<char> CheckedAllocate(size_t size) noexcept;
void CheckedReallocate(MallocPtr<char>& block, size_t size) noexcept;

inline constexpr int kDiagnosticFileInfo = 2;
inline constexpr int kDiagnosticArchive = 2048;

// The core library's diagnostics. The shell extension discards them, unformatted.
inline void LogDiagnostic(int /*category*/, const wchar_t* /*format*/, ...) noexcept {}

}  // namespace tallo
