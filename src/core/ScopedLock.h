#pragma once

#include <windows.h>

#include <utility>

namespace tallo {

// Owns a Windows critical section. Its holder may enter it again.
class CriticalSection {
 public:
  CriticalSection() noexcept { InitializeCriticalSection(&section); }
  ~CriticalSection() { DeleteCriticalSection(&section); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  CRITICAL_SECTION* get() noexcept { return &section; }

 private:
  CRITICAL_SECTION section;
};

// Holds a critical section to the end of the scope, or until Unlock. A null section locks nothing.
class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(CRITICAL_SECTION* section) noexcept : section(section), held(section != nullptr) {
    if (held) EnterCriticalSection(section);
  }
  explicit ScopedLock(CriticalSection& section) noexcept : ScopedLock(section.get()) {}
  ~ScopedLock() { Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

  void Unlock() noexcept {
    if (std::exchange(held, false)) LeaveCriticalSection(section);
  }

 private:
  CRITICAL_SECTION* section;
  bool held;
};

}  // namespace tallo
