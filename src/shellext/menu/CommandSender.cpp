#include "shellext/menu/CommandSender.h"

#include <memory>

#include "core/Owner.h"
#include "shellext/menu/Application.h"
#include "shellext/process/Guarded.h"
#include "shellext/process/RefCountedObject.h"
#include "util/bencode/BencSerializer.h"
#include "util/win/Time.h"

namespace tallo {
namespace {

constexpr uint32_t kStartTimeoutSeconds = 30;
constexpr DWORD kPollMilliseconds = 100;
constexpr ULONGLONG kBusyTimeoutMilliseconds = 5000;
constexpr size_t kOrdinaryMessageSize = 4096;

// Empty when the application does not announce its pipe in time.
std::wstring WaitForApplication() {
  const uint32_t start = NowUnixSeconds();
  std::wstring pipeName;
  do {
    Sleep(kPollMilliseconds);
    pipeName = GetCommandPipeName(InstallScope::PerUser);
  } while (pipeName.empty() && NowUnixSeconds() - start < kStartTimeoutSeconds);
  return pipeName;
}

UniqueFile Connect(const std::wstring& pipeName) {
  const auto open = [&] {
    return UniqueFile(CreateFileW(pipeName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  };
  UniqueFile pipe = open();
  if (pipe || GetLastError() != ERROR_PIPE_BUSY) return pipe;

  // Another client may take the instance that comes free. And an application that replaces its only instance
  // after each client has no pipe at all for a moment.
  const ULONGLONG deadline = GetTickCount64() + kBusyTimeoutMilliseconds;
  for (ULONGLONG now; (now = GetTickCount64()) < deadline;) {
    if (WaitNamedPipeW(pipeName.c_str(), static_cast<DWORD>(deadline - now)) && (pipe = open())) break;
    if (GetLastError() == ERROR_FILE_NOT_FOUND) {
      Sleep(kPollMilliseconds);
    } else if (GetLastError() != ERROR_PIPE_BUSY) {
      break;
    }
  }
  return pipe;
}

void CommandSenderThread(std::wstring pipeName, CommandQueue batch) {
  const RefCountedObject running;
  if (pipeName.empty() && StartApplication()) pipeName = WaitForApplication();
  if (pipeName.empty()) return;

  const UniqueFile pipe = Connect(pipeName);
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!pipe || !SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr)) return;

  for (const BencValue& message : batch) {
    GrowBuffer bytes;
    bytes.MakeRoom(kOrdinaryMessageSize, 1);
    SerializeBenc(bytes, message);
    // One write is one pipe message. If it fails, that message alone is lost.
    DWORD written;
    if (bytes.count != 0) {
      WriteFile(pipe.get(), bytes.data.get(), static_cast<DWORD>(bytes.count), &written, nullptr);
    }
  }
}

struct SenderJob {
  // The host may free the library while the thread still runs, so the thread holds its own reference.
  UniqueModule library;
  std::wstring pipeName;
  CommandQueue batch;
};

DWORD WINAPI RunSenderJob(void* parameter) noexcept {
  std::unique_ptr<SenderJob> job(static_cast<SenderJob*>(parameter));
  Guarded([&] {
    CommandSenderThread(std::move(job->pipeName), std::move(job->batch));
    return S_OK;
  });
  // The reference may be the last one, so no code of this library may run after it is given back.
  const HMODULE library = job->library.release();
  job.reset();
  FreeLibraryAndExitThread(library, 0);
}

}  // namespace

bool StartCommandSender(std::wstring pipeName, CommandQueue batch) {
  auto job = std::make_unique<SenderJob>(UniqueModule(), std::move(pipeName), std::move(batch));
  const auto* const addressInLibrary = reinterpret_cast<const wchar_t*>(&moduleHandle);
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, addressInLibrary, job->library.put())) {
    return false;
  }

  const UniqueHandle thread(CreateThread(nullptr, 0, RunSenderJob, job.get(), 0, nullptr));
  if (!thread) return false;
  job.release();
  return true;
}

}  // namespace tallo
