#pragma once

#include "support/ImportSwap.h"

namespace tallo::test {

// Every WriteFile of this program succeeds, but writes one byte too few.
inline ImportSwap ShortWrites() {
  return SWAP_IMPORT(ThisProgram(), WriteFile,
                     [](auto real, HANDLE file, const void* data, DWORD count, auto... rest) {
                       return real(file, data, count - 1, rest...);
                     });
}

}  // namespace tallo::test
