#pragma once

#include "shellext/process/ComObject.h"

namespace tallo {

template <typename Handler>
class ClassFactory final : public ComObject<IClassFactory> {
 public:
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) noexcept override {
    *out = nullptr;
    return outer ? CLASS_E_NOAGGREGATION : CreateComObject<Handler>(iid, out);
  }

  // The library has no DllCanUnloadNow, so there is no count for a lock to add to.
  STDMETHODIMP LockServer(BOOL) noexcept override { return S_OK; }

 private:
  void* FindInterface(REFIID iid) noexcept override {
    return iid == IID_IUnknown || iid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
  }
};

}  // namespace tallo
