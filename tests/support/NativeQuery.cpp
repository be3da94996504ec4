#include "support/NativeQuery.h"

#include <cstring>

namespace tallo::test {
namespace {

FakeNativeQuery::Answer currentAnswer;
QueryInformationFile* realQuery;

NTSTATUS NTAPI Query(HANDLE file, IO_STATUS_BLOCK* io, void* buffer, ULONG size,
                     FILE_INFORMATION_CLASS kind) {
  return currentAnswer ? currentAnswer(buffer, size, kind) : realQuery(file, io, buffer, size, kind);
}

// For the copy of the core library in this program.
[[maybe_unused]] const bool intercepted = [] {
  const ImportSwap swap = FakeNativeQuery::Intercept(ThisProgram());
  return GetQueryInformationFile() != nullptr;
}();

}  // namespace

FakeNativeQuery::FakeNativeQuery(Answer answer) { currentAnswer = std::move(answer); }

FakeNativeQuery::~FakeNativeQuery() { currentAnswer = nullptr; }

NTSTATUS FakeNativeQuery::DeletePending(void* buffer, ULONG, FILE_INFORMATION_CLASS kind) {
  static_cast<FILE_STANDARD_INFO*>(buffer)->DeletePending = kind == FileStandardInformation;
  return 0;
}

ImportSwap FakeNativeQuery::Intercept(HMODULE module) {
  return SWAP_IMPORT(module, GetProcAddress, [](auto real, HMODULE library, const char* name) {
    const FARPROC function = real(library, name);
    if (IS_INTRESOURCE(name) || std::strcmp(name, "NtQueryInformationFile") != 0) return function;
    realQuery = reinterpret_cast<QueryInformationFile*>(reinterpret_cast<void*>(function));
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&Query));
  });
}

}  // namespace tallo::test
