#include "support/ImportSwap.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "support/PeImage.h"

namespace tallo::test {
namespace {

void** FindSlot(const PeImage& image, const char* name) {
  for (auto* library = image.Imports(); library->Name != 0; ++library) {
    void** slot = image.At<void*>(library->FirstThunk);
    for (auto* entry = image.At<ULONG_PTR>(library->OriginalFirstThunk); *entry != 0; ++entry, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(*entry)) continue;
      if (std::strcmp(image.At<char>(*entry + offsetof(IMAGE_IMPORT_BY_NAME, Name)), name) == 0) return slot;
    }
  }
  throw std::runtime_error(std::string("the module does not import ") + name);
}

void Write(void** slot, void* function) {
  DWORD protection;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  *slot = function;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

ImportSwap::ImportSwap(HMODULE module, const char* name, void* replacement, void*& previous)
    : slot(FindSlot(PeImage{module}, name)), saved(*slot) {
  previous = saved;
  Write(slot, replacement);
}

ImportSwap::~ImportSwap() { Write(slot, saved); }

}  // namespace tallo::test
