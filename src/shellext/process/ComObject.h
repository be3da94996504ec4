#pragma once

#include <unknwn.h>

#include <atomic>
#include <memory>

#include "shellext/process/Guarded.h"
#include "shellext/process/RefCountedObject.h"

namespace tallo {

// IUnknown for an object that deletes itself with its last reference. It begins with none.
template <typename... Interfaces>
class ComObject : public Interfaces..., private RefCountedObject {
 public:
  virtual ~ComObject() = default;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) noexcept override {
    *out = FindInterface(iid);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++refCount; }

  STDMETHODIMP_(ULONG) Release() noexcept override {
    const ULONG count = --refCount;
    if (count == 0) delete this;
    return count;
  }

 private:
  // Null for an interface that the object lacks.
  virtual void* FindInterface(REFIID iid) noexcept = 0;

  std::atomic<ULONG> refCount = 0;
};

// Hands out one interface of a new object. After a failure no object is left, and `out` is null.
template <typename Object>
HRESULT CreateComObject(REFIID iid, void** out) noexcept {
  *out = nullptr;
  return Guarded([&] {
    auto object = std::make_unique<Object>();
    const HRESULT result = object->QueryInterface(iid, out);
    if (SUCCEEDED(result)) object.release();
    return result;
  });
}

}  // namespace tallo
