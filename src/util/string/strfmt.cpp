#include "util/string/strfmt.h"

#include <climits>
#include <new>

#include "util/string/FormatSink.h"

namespace tallo {
namespace {

void Run(FormatSink& sink, const char* format, va_list* args) { sink.Format(format, args); }
void Run(FormatSink& sink, const wchar_t* format, va_list* args) { sink.FormatW(format, args); }

template <typename Char>
int ToBuffer(Char* buffer, size_t size, const Char* format, va_list* args) {
  if (size == 0) return 0;
  BufferSink<Char> sink(buffer, std::min<size_t>(size - 1, INT_MAX));
  Run(sink, format, args);
  *sink.cursor = 0;
  return static_cast<int>(sink.Written());
}

template <typename Char>
MallocPtr<Char> ToHeap(const Char* format, va_list* args, MallocPtr<Char> (GrowBuffer::*detach)()) {
  try {
    HeapSink<Char> sink;
    Run(sink, format, args);
    return (sink.output.*detach)();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

int FormatToBuffer(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int count = ToBuffer(buffer, size, format, &args);
  va_end(args);
  return count;
}

int FormatToBufferW(wchar_t* buffer, size_t size, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int count = ToBuffer(buffer, size, format, &args);
  va_end(args);
  return count;
}

MallocPtr<char> FormatAlloc(const char* format, va_list* args) {
  return ToHeap(format, args, &GrowBuffer::DetachNarrow);
}

MallocPtr<wchar_t> FormatAllocW(const wchar_t* format, va_list* args) {
  return ToHeap(format, args, &GrowBuffer::DetachWide);
}

std::string FormatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const MallocPtr<char> text = FormatAlloc(format, &args);
  va_end(args);
  return text ? text.get() : "";
}

std::wstring FormatWString(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const MallocPtr<wchar_t> text = FormatAllocW(format, &args);
  va_end(args);
  return text ? text.get() : L"";
}

}  // namespace tallo
