#pragma once

#include "core/StdAfx.h"

namespace tallo {

// A growable buffer on the C heap. Sizes count elements, and one buffer keeps to one element size.
// When it cannot grow it throws std::bad_alloc and stays as it was.
struct GrowBuffer {
  GrowBuffer() = default;
  GrowBuffer(GrowBuffer&&) = delete;

  void Append(const void* elements, size_t n, size_t elementSize);
  // Counts n more elements as used and returns the first of them, for the caller to fill.
  void* Reserve(size_t n, size_t elementSize);
  // Makes room for n more elements without counting them.
  void MakeRoom(size_t n, size_t elementSize);

  // Hand the storage over as a NUL-terminated text and leave the buffer empty.
  MallocPtr<char> DetachNarrow();
  MallocPtr<wchar_t> DetachWide();

  MallocPtr<char> data;
  size_t capacity = 0;
  size_t count = 0;
};

}  // namespace tallo
