#include "fs/util/ThreadIoStats.h"

#include <map>

namespace tallo {
namespace {

std::map<DWORD, ThreadIoStats> statsByThread;
CriticalSection statsLock;

}  // namespace

ThreadIoStats* GetThreadIoStats() {
  const ScopedLock guard(statsLock);
  return &statsByThread[GetCurrentThreadId()];
}

void CountTransfer(IoDirection direction, uint32_t bytes) {
  ThreadIoStats& stats = *GetThreadIoStats();
  if (bytes == 0) return;
  if (stats.gate) ScopedLock(stats.lock).Unlock();
  (direction == IoDirection::Read ? stats.bytesRead : stats.bytesWritten) += bytes;
  if (stats.firstActivityTick == 0) stats.firstActivityTick = GetTickCount();
}

}  // namespace tallo
