#pragma once

#include <atomic>
#include <cstdint>

#include "core/ScopedLock.h"

namespace tallo {

// The bytes that one thread moved through counted handles. Any thread may read the counters.
struct ThreadIoStats {
  CriticalSection lock;
  std::atomic<int64_t> bytesWritten = 0;
  std::atomic<int64_t> bytesRead = 0;
  std::atomic<uint64_t> firstActivityTick = 0;
  // While this is set, whoever holds `lock` holds back the thread's counted transfers.
  std::atomic<bool> gate = false;
};

// The calling thread's record, made on first use and valid until the library is unloaded.
ThreadIoStats* GetThreadIoStats();

enum class IoDirection { Read, Write };

void CountTransfer(IoDirection direction, uint32_t bytes);

}  // namespace tallo
