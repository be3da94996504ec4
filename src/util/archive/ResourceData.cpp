#include "util/archive/ResourceData.h"

namespace tallo {

ResourceData::ResourceData(HMODULE module, WORD id, const wchar_t* type) {
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (found) resource.reset(LoadResource(module, found));
  if (!resource) {
    status = kNotFound;
    return;
  }
  size = SizeofResource(module, found);
  if (size != 0) data = LockResource(resource.get());
  status = size != 0 ? kAvailable : kEmpty;
}

void ResourceData::Release() {
  data = nullptr;
  size = 0;
  resource.reset();
}

}  // namespace tallo
