#include "shellext/process/ShellLogger.h"

#include <shlobj.h>

#include "shellext/process/ProcessState.h"
#include "shellext/process/Product.h"
#include "util/path/CloudPath.h"
#include "util/path/PathVector.h"
#include "util/string/strfmt.h"
#include "util/win/Files.h"
#include "util/win/Module.h"
#include "util/win/Registry.h"
#include "util/win/Time.h"

namespace tallo {
namespace {

constexpr uint64_t kRotationSize = 100 * 1024 * 1024;

// Static data is destroyed after DllMain has seen the detach, so the lock outlives DestroyInstance.
CriticalSection logLock;
std::unique_ptr<ShellLogger> instance;

// Both builds read the 64-bit view, so one value switches the log for all hosts.
bool IsSwitchedOn() {
  const UniqueKey key = OpenKey(registryRoot, kSettingsKey, KEY_READ | KEY_WOW64_64KEY);
  return key && ReadDword(key.get(), L"ShellExtLog").value_or(0) != 0;
}

std::string CurrentTimeText() {
  const FILETIME now = UnixSecondsToFileTime(NowUnixSeconds());
  SYSTEMTIME time{};
  FileTimeToSystemTime(&now, &time);
  return FormatTimestamp(&time);
}

}  // namespace

ShellLogger::ShellLogger()
    : processTag(
          FormatWString(L"%s:%d", FindFileName(GetModulePath(nullptr).c_str()), GetCurrentProcessId())) {
  wchar_t applicationData[MAX_PATH];
  if (!SHGetSpecialFolderPathW(nullptr, applicationData, CSIDL_APPDATA, FALSE)) return;
  folder = CombinePath(applicationData, kDisplayName);
  path = CombinePath(folder, L"ShellExtCM.log");
}

void ShellLogger::CreateInstance() {
  const ScopedLock guard(logLock);
  if (instance) return;
  instance.reset(new ShellLogger);
  Refresh();
}

void ShellLogger::DestroyInstance() noexcept {
  const ScopedLock guard(logLock);
  // The end line goes through Print, which must still find the instance.
  if (instance) instance->Close();
  instance.reset();
}

bool ShellLogger::Refresh() noexcept {
  const ScopedLock guard(logLock);
  if (!instance) return false;
  const bool on = IsSwitchedOn();
  if (on && !instance->enabled) {
    instance->enabled = true;  // For the start line.
    instance->enabled = instance->Open();
  } else if (!on && instance->enabled) {
    instance->Close();
    instance->enabled = false;
  }
  return instance->enabled;
}

void ShellLogger::Print(const wchar_t* format, ...) noexcept {
  const ScopedLock guard(logLock);
  if (!instance || !instance->enabled) return;

  va_list args;
  va_start(args, format);
  const MallocPtr<wchar_t> message = FormatAllocW(format, &args);
  va_end(args);
  if (!message) return;

  try {
    instance->WriteLine(
        FormatWString(L"%S (%s) %s", CurrentTimeText().c_str(), instance->processTag.c_str(), message.get()));
  } catch (const std::bad_alloc&) {
    // The line is lost, as after a failed write.
  }
}

bool ShellLogger::Open() noexcept {
  if (file) return true;
  if (!IsCloudPath(folder) && !FolderExists(folder.c_str())) CreateDirectoryW(folder.c_str(), nullptr);
  try {
    file = std::make_shared<FileHandle>(path);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!file->Open(OpenMode::Append)) {
    file.reset();
    return false;
  }
  Print(L"=== start ===");
  return true;
}

void ShellLogger::Close() noexcept {
  if (!file || closing) return;
  closing = true;
  Print(L"==== end ====");
  file.reset();
  closing = false;
}

void ShellLogger::WriteLine(const std::wstring& line) {
  if (!file) return;
  if (file->IsDeletePending()) {
    Close();
    return;
  }
  // Other processes write to the file too, so this handle's own position is of no use.
  const std::wstring text = line + L"\r\n";
  file->WriteAt(text.data(), text.size() * sizeof(wchar_t), TalloHandle::kAtEnd);
  file->Flush();
  Rotate();
}

void ShellLogger::Rotate() {
  if (!file || rotating || file->GetSize() <= kRotationSize) return;
  const std::wstring old = path + L".old";
  rotating = true;
  Close();
  // An existing ".old" file is kept, and the current log is dropped instead.
  if (!MoveFileExW(path.c_str(), old.c_str(), MOVEFILE_WRITE_THROUGH)) DeleteFileW(path.c_str());
  Open();
  rotating = false;
}

}  // namespace tallo
