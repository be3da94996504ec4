#pragma once

#include "shellext/process/ShellLogger.h"

namespace tallo {

// Part of every factory, handler and sender thread. Each re-reads the log switch when it begins and when it
// ends, which is how the log follows the registry without a restart.
class RefCountedObject {
 public:
  RefCountedObject() noexcept { ShellLogger::Refresh(); }
  ~RefCountedObject() { ShellLogger::Refresh(); }
  RefCountedObject(const RefCountedObject&) = delete;
  RefCountedObject& operator=(const RefCountedObject&) = delete;
};

}  // namespace tallo
