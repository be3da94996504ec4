#include "util/win/Native.h"

#include <atomic>
#include <cstring>

#include "util/win/Module.h"

namespace tallo {
namespace {

// A library's name, its functions' names and an empty string; an empty library name ends the table.
constexpr char kNativeFunctions[] =
    "ntdll.dll\0"
    "RtlTimeToSecondsSince1970\0"
    "\0";

// One slot for each function of the table, in its order.
enum NativeSlot { kTimeToSecondsSince1970, kNativeSlotCount };
std::atomic<void*> nativeSlots[kNativeSlotCount];

const char* NextString(const char* text) { return text + std::strlen(text) + 1; }

}  // namespace

bool BindNativeFunctions() {
  bool complete = true;
  std::atomic<void*>* slot = nativeSlots;
  for (const char* name = kNativeFunctions; *name != 0; name = NextString(name)) {
    // Never freed: the slots point into the library.
    const HMODULE library = LoadLibraryA(name);
    if (!library) return false;
    for (name = NextString(name); *name != 0; name = NextString(name)) {
      void* const function = FindExport<void>(library, name);
      *slot++ = function;
      if (!function) complete = false;
    }
  }
  return complete;
}

uint32_t FileTimeToUnixSeconds(FILETIME time) {
  const std::atomic<void*>& slot = nativeSlots[kTimeToSecondsSince1970];
  if (!slot && !BindNativeFunctions()) return 0;
  const auto convert = reinterpret_cast<BOOLEAN(NTAPI*)(LARGE_INTEGER*, ULONG*)>(slot.load());

  LARGE_INTEGER ticks;
  std::memcpy(&ticks, &time, sizeof ticks);
  ULONG seconds = 0;
  return convert(&ticks, &seconds) ? seconds : 0;
}

QueryInformationFile* GetQueryInformationFile() {
  static QueryInformationFile* const function = [] {
    const HMODULE loaded = GetModuleHandleA("ntdll");
    return FindExport<QueryInformationFile>(loaded ? loaded : LoadLibraryA("ntdll"),
                                            "NtQueryInformationFile");
  }();
  return function;
}

bool IsDeletePending(HANDLE file) {
  QueryInformationFile* const query = GetQueryInformationFile();
  if (!query || file == INVALID_HANDLE_VALUE) return false;
  IO_STATUS_BLOCK io{};
  FILE_STANDARD_INFORMATION information{};
  query(file, &io, &information, sizeof information, FileStandardInformation);
  return information.DeletePending;
}

}  // namespace tallo
