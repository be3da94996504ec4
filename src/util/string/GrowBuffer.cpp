#include "util/string/GrowBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tallo {
namespace {

constexpr size_t kMinimumCapacity = 16;

template <typename Char>
MallocPtr<Char> DetachText(GrowBuffer& buffer) {
  constexpr Char terminator = 0;
  buffer.Append(&terminator, 1, sizeof terminator);
  buffer.capacity = buffer.count = 0;
  return MallocPtr<Char>(reinterpret_cast<Char*>(buffer.data.release()));
}

}  // namespace

void GrowBuffer::Append(const void* elements, size_t n, size_t elementSize) {
  if (n != 0) std::memcpy(Reserve(n, elementSize), elements, n * elementSize);
}

void* GrowBuffer::Reserve(size_t n, size_t elementSize) {
  MakeRoom(n, elementSize);
  char* const first = data.get() + count * elementSize;
  count += n;
  return first;
}

void GrowBuffer::MakeRoom(size_t n, size_t elementSize) {
  if (n <= capacity - count) return;
  const size_t largest = PTRDIFF_MAX / elementSize;
  if (n > largest - count) throw std::bad_alloc();
  const size_t grown = std::min(std::max({count + n, capacity * 2, kMinimumCapacity}), largest);
  if (!TryReallocate(data, grown * elementSize)) throw std::bad_alloc();
  capacity = grown;
}

MallocPtr<char> GrowBuffer::DetachNarrow() { return DetachText<char>(*this); }

MallocPtr<wchar_t> GrowBuffer::DetachWide() { return DetachText<wchar_t>(*this); }

}  // namespace tallo
