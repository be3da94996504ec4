#pragma once

#include "core/ScopedLock.h"

namespace tallo {

// Runs a preparation once; other threads wait until it is done. If it throws, the next caller tries again.
class Once {
 public:
  template <typename Prepare>
  void Run(Prepare prepare) {
    const ScopedLock guard(lock);
    if (done) return;
    prepare();
    done = true;
  }

 private:
  CriticalSection lock;
  bool done = false;
};

}  // namespace tallo
