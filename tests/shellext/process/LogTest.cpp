#include "fs/util/FileHandle.h"
#include "support/ExtensionTest.h"
#include "support/NativeQuery.h"

namespace tallo::test {
namespace {

const std::wstring kStart = L"=== start ===";
const std::wstring kEnd = L"==== end ====";
const std::wstring kLine = L"RegisterServer";

class Log : public ExtensionTest {
 protected:
  void Refresh() const { Dll().Factory(kUserIcon); }
  void PrintLine() const { Dll().Install(TRUE, nullptr); }

  // Makes the file so long that it has this size after one more line.
  void GrowToReach(uint64_t size) const {
    FileHandle file(logPath);
    const uint64_t before = file.GetSize();
    PrintLine();
    ASSERT_TRUE(file.Open(OpenMode::Update) && file.SetSize(size - (file.GetSize() - before)));
  }
};

TEST_F(Log, WritesStampedUtf16LinesFromTheFirstRequestToTheDetach) {
  SwitchLog(true);
  {
    const auto clock = SWAP_IMPORT(Module(), GetSystemTime,
                                   [](auto, SYSTEMTIME* now) { *now = {2026, 12, 5, 18, 2, 16, 21, 987}; });
    void* refused;
    Dll().GetClassObject(2, IID_IUnknown, &refused);
  }
  EXPECT_EQ(LogText(), L"2026-12-18 02:16:21.000 (host.exe:" + std::to_wstring(GetCurrentProcessId()) +
                           L") === start ===\r\n");
  Unload();
  EXPECT_EQ(LogMessages(), (Lines{kStart, kEnd}));
}

TEST_F(Log, FollowsTheSwitchAtEachObject) {
  const uint64_t one = 1;
  for (const DWORD type : {REG_QWORD, REG_SZ}) {
    SetRegistryValue(HKEY_CURRENT_USER, kSettings, L"ShellExtLog", type, &one, type == REG_SZ ? 4 : 8);
    Refresh();
  }
  SwitchLog(true);
  PrintLine();
  EXPECT_EQ(LogText(), L"");

  auto handler = Dll().NewIconHandler();
  SwitchLog(false);
  PrintLine();
  handler.Reset();
  PrintLine();
  EXPECT_EQ(LogMessages(), (Lines{kStart, kLine, kEnd}));
}

TEST_F(Log, APerMachineRegistrationMovesTheSwitch) {
  Dll().Install(FALSE, L"S");
  SwitchLog(true);
  Refresh();
  EXPECT_EQ(LogText(), L"");
  SetSwitch(L"ShellExtLog", 1, HKEY_LOCAL_MACHINE);
  Refresh();
  EXPECT_EQ(LogMessages(), Lines{kStart});
}

TEST_F(Log, TriesAgainAfterAFailedOpening) {
  const std::wstring obstacle = temp.Write(L"Corvane Tallo");
  SwitchLog(true);
  Refresh();
  DeleteFileW(obstacle.c_str());
  Refresh();
  EXPECT_EQ(LogMessages(), Lines{kStart});
}

TEST_F(Log, KeepsTheLinesOfOtherProcesses) {
  SwitchLog(true);
  Refresh();
  const std::wstring foreign = L"time (other.exe:1) foreign\r\n";
  FileHandle other(logPath);
  ASSERT_TRUE(other.Open(OpenMode::Append) && other.Write(foreign.data(), foreign.size() * sizeof(wchar_t)));
  PrintLine();
  EXPECT_EQ(LogMessages(), (Lines{kStart, L"foreign", kLine}));
}

TEST_F(Log, RotatesAboveTheLimitAndKeepsAnExistingOldFile) {
  constexpr uint64_t kLimit = 104'857'600;
  FileHandle old(logPath + L".old");
  SwitchLog(true);
  Refresh();
  GrowToReach(kLimit);
  PrintLine();
  EXPECT_EQ(FileHandle(logPath).GetSize(), kLimit);

  PrintLine();
  EXPECT_EQ(LogMessages(), Lines{kStart});
  const uint64_t oldSize = old.GetSize();
  std::wstring tail(kEnd.size() + 2, L'\0');
  ASSERT_TRUE(old.Open(OpenMode::Read));
  old.ReadAt(tail.data(), tail.size() * 2, oldSize - tail.size() * 2);
  EXPECT_EQ(tail, kEnd + L"\r\n");
  old.Close();

  GrowToReach(kLimit + 2);
  PrintLine();
  EXPECT_EQ(LogMessages(), Lines{kStart});
  EXPECT_EQ(old.GetSize(), oldSize);
}

TEST_F(Log, StaysSilentAfterItsFileWasDeletedUntilSwitchedOffAndOn) {
  const ImportSwap intercept = FakeNativeQuery::Intercept(Module());
  SwitchLog(true);
  Refresh();
  {
    const FakeNativeQuery deleted(FakeNativeQuery::DeletePending);
    PrintLine();
  }
  Refresh();
  PrintLine();
  EXPECT_EQ(LogMessages(), Lines{kStart});
  for (const bool on : {false, true}) {
    SwitchLog(on);
    Refresh();
  }
  EXPECT_EQ(LogMessages(), (Lines{kStart, kStart}));
}

}  // namespace
}  // namespace tallo::test
