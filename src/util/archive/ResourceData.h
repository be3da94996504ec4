#pragma once

#include "core/Owner.h"
#include "util/archive/DataContainer.h"

namespace tallo {

// One resource of a module, in place: the bytes are valid while the module is loaded.
class ResourceData final : public DataContainer {
 public:
  static constexpr int kLoading = 1;
  static constexpr int kNotFound = 2;
  static constexpr int kEmpty = 3;

  ResourceData(HMODULE module, WORD id, const wchar_t* type);

  const void* GetData() const override { return data; }
  uint64_t GetSize() const override { return size; }
  int GetStatus() const override { return status; }
  void Release() override;

 private:
  int status = kLoading;
  const void* data = nullptr;
  uint64_t size = 0;
  Owner<HGLOBAL, FreeResource> resource;
};

}  // namespace tallo
