#pragma once

#include <windows.h>

#include <new>

namespace tallo {

// Runs the body of an export, a COM method or a thread. An exception that escaped would end the host.
template <typename Body>
HRESULT Guarded(Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace tallo
