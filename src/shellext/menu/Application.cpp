#include "shellext/menu/Application.h"

#include <tuple>

#include "shellext/process/Product.h"
#include "util/path/PathVector.h"
#include "util/win/Files.h"
#include "util/win/Registry.h"

namespace tallo {
namespace {

constexpr wchar_t kUninstallKey[] = LR"(Software\Microsoft\Windows\CurrentVersion\Uninstall)";

struct CommandPipe {
  InstallScope scope;
  const wchar_t* mutex;  // Exists while the pipe is served.
  const wchar_t* pipe;
};

constexpr CommandPipe kCommandPipes[] = {
    {InstallScope::PerUser, LR"(Local\pipetallocmd_tallo)", LR"(\\.\pipe\tallocmd_tallo)"},
    {InstallScope::PerMachine, LR"(Global\pipetallocmd_tallo)", LR"(\\.\pipe\tallosvccmd_tallo)"},
};

// Equal for all names of one file.
std::optional<std::tuple<DWORD, DWORD, DWORD>> GetFileIdentity(const std::wstring& path) {
  const UniqueFile file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  return std::tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
}

InstallScope FindInstallScope() {
  const std::wstring user = GetInstallLocation(HKEY_CURRENT_USER);
  const std::wstring machine = GetInstallLocation(HKEY_LOCAL_MACHINE);
  if (machine.empty()) return user.empty() ? InstallScope::Undecided : InstallScope::PerUser;
  if (user.empty()) return InstallScope::PerMachine;

  // With two installations, this library belongs to the one whose folder holds it.
  const auto library = GetFileIdentity(modulePath);
  const auto holdsLibrary = [&](const std::wstring& folder) {
    return library && GetFileIdentity(CombinePath(folder, FindFileName(modulePath.c_str()))) == library;
  };
  if (holdsLibrary(user)) return InstallScope::PerUser;
  return holdsLibrary(machine) ? InstallScope::PerMachine : InstallScope::Undecided;
}

}  // namespace

std::wstring GetInstallLocation(HKEY root) {
  const std::wstring name = CombinePath(kUninstallKey, kDisplayName);
  UniqueKey key = OpenKey(root, name.c_str(), KEY_READ | KEY_WOW64_64KEY);
  if (!key) key = OpenKey(root, name.c_str(), KEY_READ | KEY_WOW64_32KEY);
  return key ? ReadPathString(key.get(), L"InstallLocation") : L"";
}

void DetectInstallScope() {
  InstallScope expected = InstallScope::Undecided;
  if (installScope == expected) installScope.compare_exchange_strong(expected, FindInstallScope());
}

std::wstring GetCommandPipeName(InstallScope scope) {
  for (const CommandPipe& candidate : kCommandPipes) {
    if (scope != InstallScope::Undecided && scope != candidate.scope) continue;
    if (UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, candidate.mutex))) return candidate.pipe;
  }
  return {};
}

std::optional<std::wstring> FindCommandRoute() {
  const InstallScope scope = installScope;
  std::wstring pipeName = GetCommandPipeName(scope);
  if (pipeName.empty() && scope != InstallScope::PerUser) return std::nullopt;
  return pipeName;
}

bool StartApplication() {
  const std::wstring folder = GetInstallLocation(HKEY_CURRENT_USER);
  if (!IsAbsolutePath(folder)) return false;
  const std::wstring program = CombinePath(folder, kDisplayName) + L".exe";
  if (!FileExists(program.c_str())) return false;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started;
  if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started)) {
    return false;
  }
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  return true;
}

}  // namespace tallo
