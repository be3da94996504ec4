#include "support/DesktopApplication.h"

#include "support/Registry.h"

namespace tallo::test {

DesktopApplication::DesktopApplication(Role role) : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  overlapped.hEvent = event.get();
  pipe.reset(
      CreateNamedPipeW(role == kPerUser ? LR"(\\.\pipe\tallocmd_tallo)" : LR"(\\.\pipe\tallosvccmd_tallo)",
                       PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                       PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0, 4096, 0, nullptr));
  Require(bool(pipe), "creating the command pipe");
  mutex.reset(CreateMutexW(
      nullptr, FALSE, role == kPerUser ? LR"(Local\pipetallocmd_tallo)" : LR"(Global\pipetallocmd_tallo)"));
  Require(bool(mutex), "announcing the command pipe");
}

std::vector<std::string> DesktopApplication::ReceiveBatch() {
  Accept();
  std::vector<std::string> messages;
  while (std::optional<std::string> message = ReadMessage()) messages.push_back(std::move(*message));
  Disconnect();
  return messages;
}

bool DesktopApplication::HasClient() const {
  return PeekNamedPipe(pipe.get(), nullptr, 0, nullptr, nullptr, nullptr);
}

void DesktopApplication::Accept() {
  DWORD unused;
  const DWORD error = Finish(ConnectNamedPipe(pipe.get(), &overlapped), unused);
  // The client may have come already, and even gone again; its messages are still there.
  Require(error == 0 || error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA, "waiting for a client");
}

std::optional<std::string> DesktopApplication::ReadMessage() {
  std::string message;
  for (;;) {
    char piece[4096];
    DWORD count = 0;
    const DWORD error = Finish(ReadFile(pipe.get(), piece, sizeof piece, nullptr, &overlapped), count);
    if (error == ERROR_BROKEN_PIPE) return std::nullopt;
    Require(error == 0 || error == ERROR_MORE_DATA, "reading a message");
    message.append(piece, count);
    if (error == 0) return message;
  }
}

void DesktopApplication::Disconnect() { DisconnectNamedPipe(pipe.get()); }

DWORD DesktopApplication::Finish(BOOL completed, DWORD& count) {
  const DWORD error = completed ? 0 : GetLastError();
  if (error != 0 && error != ERROR_IO_PENDING && error != ERROR_MORE_DATA) return error;
  if (error == ERROR_IO_PENDING && WaitForSingleObject(event.get(), kPatienceMilliseconds) != WAIT_OBJECT_0) {
    CancelIo(pipe.get());
  }
  return GetOverlappedResult(pipe.get(), &overlapped, &count, TRUE) ? 0 : GetLastError();
}

std::wstring MakeSynchronisedFolder(const TempFolder& temp, const std::wstring& name, std::string_view info) {
  temp.Write(name + LR"(\.tallo\ID)");
  temp.Write(name + LR"(\.tallo\FolderType)", info);
  return temp / name;
}

std::wstring MakePlaceholder(const TempFolder& temp, const std::wstring& name, int progress, bool isFolder) {
  const std::wstring path = temp.Write(name);
  temp.Write(StatusStreamOf(name),
             "d10:hmt_statusi" + std::to_string(progress) + (isFolder ? "e8:hmt_typei2ee" : "ee"));
  return path;
}

std::wstring StatusStreamOf(const std::wstring& path) { return path + L":com.corvane.Tallo"; }

void RecordInstallation(HKEY root, const std::wstring& location, DWORD type) {
  SetRegistryText(root, LR"(Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvane Tallo)",
                  L"InstallLocation", location, type);
}

void SetSwitch(const wchar_t* name, DWORD value, HKEY root) {
  SetRegistryValue(root, kSettings, name, REG_DWORD, &value, sizeof value);
}

}  // namespace tallo::test
