// Makes the statically linked compiler runtime a good guest. It is written for a program that owns its
// process and is loaded once, and the library is neither.
#include <pthread.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <span>

// The runtime declares these in no installed header.
namespace __gnu_cxx {
void __freeres() noexcept;
}
extern "C" {
extern IMAGE_DOS_HEADER __ImageBase;
void __register_frame_info(const void* table, void* record);
void* __deregister_frame_info(const void* table);
}

// The linker sends the runtime's calls of pthread_once here. The real one takes a TLS index and two handles
// that it never gives back, so a host that loads the library again and again would run out of indexes.
extern "C" int __wrap_pthread_once(pthread_once_t* once, void (*initialise)()) {
  enum : pthread_once_t { kNotBegun = PTHREAD_ONCE_INIT, kRunning, kDone };
  const std::atomic_ref<pthread_once_t> state(*once);
  if (pthread_once_t expected = kNotBegun; state.compare_exchange_strong(expected, kRunning)) {
    initialise();
    state = kDone;
  }
  while (state != kDone) Sleep(1);
  return 0;
}

namespace {

// At every load the runtime sets 70 KiB aside for throwing exceptions without memory, and never frees them.
const struct ExceptionReserve {
  ~ExceptionReserve() { __gnu_cxx::__freeres(); }
} exceptionReserve;

#ifndef _WIN64
// When the host has loaded the shared libgcc, the start-up code registers our unwind table with that one. Our
// own unwinder then finds no handler for any exception, and ends the process.
class UnwindTable {
 public:
  UnwindTable() {
    if (!GetModuleHandleW(L"libgcc_s_dw2-1.dll")) return;
    const auto* const image = reinterpret_cast<const char*>(&__ImageBase);
    const auto* const headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + __ImageBase.e_lfanew);
    for (const auto& section :
         std::span(IMAGE_FIRST_SECTION(headers), headers->FileHeader.NumberOfSections)) {
      // ".eh_frame", cut to the length of a section's name.
      if (std::memcmp(section.Name, ".eh_fram", sizeof section.Name) == 0) {
        table = image + section.VirtualAddress;
      }
    }
    if (table) __register_frame_info(table, record);
  }
  ~UnwindTable() {
    if (table) __deregister_frame_info(table);
  }

 private:
  const void* table = nullptr;
  void* record[16] = {};  // Room for the unwinder's own bookkeeping.
} unwindTable;
#endif

}  // namespace
