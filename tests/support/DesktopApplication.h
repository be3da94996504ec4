// Stands in for the desktop application. It spells out the names and formats itself, and shares none with the
// extension's code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Owner.h"
#include "support/TempFolder.h"

namespace tallo::test {

// No wait should ever take this long; it turns a hang into a failure.
inline constexpr DWORD kPatienceMilliseconds = 60'000;

// A running application: it serves one instance of its command pipe and holds the mutex that announces it.
class DesktopApplication {
 public:
  enum Role { kPerUser, kService };

  explicit DesktopApplication(Role role = kPerUser);

  // The messages of the next client, up to its closing the pipe.
  std::vector<std::string> ReceiveBatch();

  // Whether a client is connected or has left messages. Does not wait.
  bool HasClient() const;

  // The steps of ReceiveBatch. ReadMessage gives nothing once the client has closed the pipe.
  void Accept();
  std::optional<std::string> ReadMessage();
  void Disconnect();

 private:
  // Waits for an overlapped call, and returns its Win32 error.
  DWORD Finish(BOOL completed, DWORD& count);

  UniqueHandle event;
  OVERLAPPED overlapped{};
  UniqueFile pipe;
  UniqueHandle mutex;
};

// "Corvane Tallo.exe" takes one batch and writes it to this file in its own folder, one message to a line. It
// then sets this event and ends.
inline constexpr wchar_t kReceivedFile[] = L"received.txt";
inline constexpr wchar_t kReceivedEvent[] = L"TalloStandInReceived";

// What the application writes. The results are full paths.
inline constexpr char kSelectiveFolder[] = "d4:modei1e4:typei2ee";
std::wstring MakeSynchronisedFolder(const TempFolder& temp, const std::wstring& name,
                                    std::string_view info = kSelectiveFolder);
std::wstring MakePlaceholder(const TempFolder& temp, const std::wstring& name, int progress = -1,
                             bool isFolder = false);
std::wstring StatusStreamOf(const std::wstring& path);

// What its installer and its settings write.
void RecordInstallation(HKEY root, const std::wstring& location, DWORD type = REG_SZ);
inline constexpr wchar_t kSettings[] = LR"(Software\Corvane\Tallo)";
void SetSwitch(const wchar_t* name, DWORD value, HKEY root = HKEY_CURRENT_USER);

}  // namespace tallo::test
