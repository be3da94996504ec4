// Stands in for NtQueryInformationFile, since Wine lists no streams and keeps no delete-pending flag.
#pragma once

#include <functional>

#include "support/ImportSwap.h"
#include "util/win/Native.h"

namespace tallo::test {

// Answers the queries until the end of the scope; outside it they reach the real function.
class [[nodiscard]] FakeNativeQuery {
 public:
  using Answer = std::function<NTSTATUS(void* buffer, ULONG size, FILE_INFORMATION_CLASS kind)>;

  explicit FakeNativeQuery(Answer answer);
  ~FakeNativeQuery();

  // An answer for a file that was deleted while open.
  static NTSTATUS DeletePending(void* buffer, ULONG size, FILE_INFORMATION_CLASS kind);

  // A module looks the function up once, so this must be in place at its first query.
  static ImportSwap Intercept(HMODULE module);
};

}  // namespace tallo::test
