#include <windows.h>
#include <winnetwk.h>

#include "support/ExtensionTest.h"

namespace tallo::test {
namespace {

using namespace std::literals;
using Messages = std::vector<std::string>;

const Messages kDownloadA = {R"(d6:actioni3e4:lasti1e4:path8:C:\a.txte)"};

class Commands : public ExtensionTest {
 protected:
  Invocation Invoke(Command command, Selection& selection) {
    return ContextMenu(Dll(), selection).Invoke(command);
  }

  Messages Deliver(Command command, Selection&& selection, DesktopApplication& application) {
    const Invocation invocation = Invoke(command, selection);
    EXPECT_EQ(invocation.result, S_OK);
    const Messages messages = application.ReceiveBatch();
    invocation.WaitForSender();
    return messages;
  }

  // Which of the running applications a command goes to: "user", "service", "start" or "no menu".
  std::string Route(bool userRuns, bool serviceRuns) {
    std::optional<DesktopApplication> user, service;
    if (userRuns) user.emplace(DesktopApplication::kPerUser);
    if (serviceRuns) service.emplace(DesktopApplication::kService);
    const ContextMenu menu(Dll(), single);
    if (menu.result == E_NOTIMPL && menu.Summary().empty()) return "no menu";
    menu.Invoke(kDownload).WaitForSender();
    if (user && user->HasClient() && user->ReceiveBatch() == kDownloadA) return "user";
    return service && service->HasClient() && service->ReceiveBatch() == kDownloadA ? "service" : "start";
  }

  // The scope as it shows from outside.
  std::string Scope() {
    const std::string routes = Route(true, true) + ", " + Route(false, true) + ", " + Route(false, false);
    if (routes == "user, service, no menu") return "undecided";
    if (routes == "user, start, start") return "per user";
    return routes == "service, service, no menu" ? "per machine" : routes;
  }

  Selection single{{LR"(C:\a.txt)"}};
};

TEST_F(Commands, SendTheirExactMessages) {
  const Lines two = {LR"(C:\a)", L"C:\\\xE9"};
  const struct {
    Command command;
    Lines paths;
    Messages messages;
  } cases[] = {
      {kShare,
       two,
       {"d6:actioni7e5:filesl4:C:\\a5:C:\\\xC3\xA9"
        "e4:lasti1ee"}},
      {kDownload,
       two,
       {R"(d6:actioni3e4:path4:C:\ae)",
        "d6:actioni3e4:lasti1e4:path5:C:\\\xC3\xA9"
        "e"}},
      {kCancel, {LR"(C:\a)"}, {R"(d6:actioni4e4:lasti1e4:path4:C:\ae)"}},
      {kRemoveHere, {LR"(C:\a)"}, {R"(d6:actioni5e4:lasti1e4:path4:C:\ae)"}},
      {kRemoveAll,
       {std::wstring(9000, L'x')},
       {"d6:actioni6e4:lasti1e4:path9000:" + std::string(9000, 'x') + "e"}},
      {kShare, {}, {"d6:actioni7e5:filesle4:lasti1ee"}},
      {kDownload, {}, {}},
  };
  DesktopApplication application;
  for (const auto& c : cases) EXPECT_EQ(Deliver(c.command, Selection(c.paths), application), c.messages);
}

TEST_F(Commands, AMappedDriveIsSentAsItsShare) {
  const auto mapped =
      SWAP_IMPORT(Module(), WNetGetUniversalNameW, [](auto, LPCWSTR path, DWORD, void* buffer, DWORD*) {
        auto* const info = static_cast<UNIVERSAL_NAME_INFOW*>(buffer);
        info->lpUniversalName =
            lstrcpyW(reinterpret_cast<wchar_t*>(info + 1), (LR"(\\srv\share)"s + (path + 2)).c_str());
        return NO_ERROR;
      });
  DesktopApplication application;
  EXPECT_EQ(Deliver(kShare, Selection({LR"(M:\a)"}), application),
            Messages{R"(d6:actioni7e5:filesl13:\\srv\share\ae4:lasti1ee)"});
  EXPECT_EQ(Deliver(kCancel, Selection({LR"(M:\a)"}), application),
            Messages{R"(d6:actioni4e4:lasti1e4:path13:\\srv\share\ae)"});
}

TEST_F(Commands, ADropListIsReadWithinItsBlock) {
  const struct {
    const char* name;
    std::string block;
    const char* files;
  } cases[] = {
      {"ANSI", DropListHeader(20, false) + "a\0\xE9\0\0ignored\0"s, "1:a2:\xC3\xA9"},
      {"unaligned", DropListHeader(21, true) + "-a\0\0\0\0\0"s, "1:a"},
      {"no final NUL", DropListHeader(20, true) + "a\0\0\0"s, "1:a"},
      {"a name cut off", DropListHeader(20, true) + "a\0\0\0b\0c"s, "1:a"},
      {"an ANSI name cut off", DropListHeader(20, false) + "a\0bc"s, "1:a"},
      {"names beyond the block", DropListHeader(0xFFFFFFF0, true) + "a\0\0\0\0\0"s, ""},
      {"names within the header", DropListHeader(16, true) + "a\0\0\0\0\0"s, ""},
      {"header cut off", DropListHeader(20, true).substr(0, 10), ""},
      {"no bytes", "", ""},
  };
  DesktopApplication application;
  for (const auto& c : cases) {
    EXPECT_EQ(Deliver(kShare, Selection(c.block, S_OK), application),
              Messages{"d6:actioni7e5:filesl"s + c.files + "e4:lasti1ee"})
        << c.name;
  }
}

TEST_F(Commands, WhatIsNotSentSaysWhy) {
  std::optional<DesktopApplication> application(std::in_place);
  const ContextMenu menu(Dll(), single);
  const auto resultWithoutSender = [&](UINT_PTR verb) {
    const Invocation invocation = menu.Invoke(verb);
    EXPECT_FALSE(invocation.sender);
    return invocation.result;
  };
  for (const UINT_PTR verb :
       {UINT_PTR{0}, UINT_PTR{6}, UINT_PTR{0x10001}, reinterpret_cast<UINT_PTR>("open")}) {
    EXPECT_EQ(resultWithoutSender(verb), E_INVALIDARG);
  }
  {
    const auto noThread = FAIL_IMPORT(Module(), CreateThread, nullptr, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(resultWithoutSender(kShare), E_FAIL);
  }
  application.reset();
  EXPECT_EQ(resultWithoutSender(kShare), S_OK) << "the application has stopped";
}

TEST_F(Commands, TheInstallationDecidesTheScope) {
  const std::wstring library = CopyLibraryTo(LR"(here\x.dll)");
  CopyLibraryTo(LR"(there\x.dll)");
  const std::wstring here = temp / L"here", there = temp / L"there";
  const struct {
    const char* name;
    std::wstring user, machine;
    const char* scope;
    DWORD type = REG_SZ;
  } cases[] = {
      {"none", L"", L"", "undecided"},
      {"user", there, L"", "per user"},
      {"machine", L"", there, "per machine"},
      {"both, loaded from the user's", here + L'\\', there, "per user"},
      {"both, loaded from the machine's", there, here, "per machine"},
      {"both in one folder", here, here, "per user"},
      {"both, loaded from neither", there, there, "undecided"},
      {"too long", std::wstring(260, L'x'), L"", "undecided"},
      {"expandable", there, L"", "undecided", REG_EXPAND_SZ},
  };
  for (const auto& c : cases) {
    RecordInstallation(HKEY_CURRENT_USER, c.user, c.type);
    RecordInstallation(HKEY_LOCAL_MACHINE, c.machine);
    Reload(library);
    EXPECT_EQ(Scope(), c.scope) << c.name;
  }
}

TEST_F(Commands, TheScopeIsSoughtInBothViewsUntilDecidedAndThenKept) {
  const auto only32 = SWAP_IMPORT(
      Module(), RegOpenKeyExW, [](auto real, HKEY root, LPCWSTR key, DWORD, REGSAM access, HKEY* out) {
        return access & KEY_WOW64_32KEY ? real(root, key, 0, KEY_READ, out) : ERROR_FILE_NOT_FOUND;
      });
  EXPECT_EQ(Scope(), "undecided");
  RecordInstallation(HKEY_LOCAL_MACHINE, temp.path);
  EXPECT_EQ(Scope(), "per machine");
  RecordInstallation(HKEY_LOCAL_MACHINE, L"");
  RecordInstallation(HKEY_CURRENT_USER, temp.path);
  EXPECT_EQ(Scope(), "per machine");
}

TEST_F(Commands, StartTheApplicationWhenItIsNotRunning) {
  temp.Write(LR"(My App\Corvane Tallo.exe)", ReadBytes(BesideThisProgram(L"Corvane Tallo.exe")).value());
  RecordInstallation(HKEY_CURRENT_USER, temp / LR"(My App\)");
  const UniqueHandle received(CreateEventW(nullptr, TRUE, FALSE, kReceivedEvent));
  Invoke(kDownload, single).WaitForSender();
  ASSERT_EQ(WaitForSingleObject(received.get(), kPatienceMilliseconds), WAIT_OBJECT_0);
  EXPECT_EQ(temp.Read(LR"(My App\)"s + kReceivedFile), kDownloadA[0] + '\n');
}

TEST_F(Commands, OnlyAnAbsoluteLocationStartsAnything) {
  RecordInstallation(HKEY_CURRENT_USER, temp.path);
  const ContextMenu menu(Dll(), single);
  Lines started;
  const auto allExist = FAIL_IMPORT(Module(), GetFileAttributesW, FILE_ATTRIBUTE_NORMAL, 0);
  const auto record = SWAP_IMPORT(Module(), CreateProcessW, [&](auto, LPCWSTR program, auto...) {
    started.push_back(program);
    return FALSE;
  });
  for (const wchar_t* location :
       {L"", L"app", LR"(\)", LR"(\app)", LR"(..\app)", L"C:", L"C:app", LR"(C:\app)", LR"(\\srv\app)"}) {
    RecordInstallation(HKEY_CURRENT_USER, location);
    menu.Invoke(kDownload).WaitForSender();
  }
  EXPECT_EQ(started, (Lines{LR"(C:\app\Corvane Tallo.exe)", LR"(\\srv\app\Corvane Tallo.exe)"}));
}

TEST_F(Commands, GiveUpAfterThirtySecondsWithoutAPipe) {
  temp.Write(L"Corvane Tallo.exe");
  RecordInstallation(HKEY_CURRENT_USER, temp.path);
  DWORD slept = 0;
  const auto start = SWAP_IMPORT(Module(), CreateProcessW, [](auto, auto... arguments) {
    *std::get<PROCESS_INFORMATION*>(std::tuple(arguments...)) = {};
    return TRUE;
  });
  const auto sleep = SWAP_IMPORT(Module(), Sleep, [&](auto, DWORD milliseconds) { slept += milliseconds; });
  const auto clock = SWAP_IMPORT(Module(), GetSystemTime, [&](auto, SYSTEMTIME* now) {
    *now = {2026, 1, 4, 1, 0, 0, WORD(slept / 1000), 0};
  });
  Invoke(kDownload, single).WaitForSender();
  EXPECT_EQ(slept, 30'000u);
}

TEST_F(Commands, ASecondCommandWaitsForTheBusyPipe) {
  DesktopApplication application;
  Invoke(kCancel, single).WaitForSender();
  const UniqueHandle waiting(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const auto notice = SWAP_IMPORT(Module(), WaitNamedPipeW, [&](auto real, auto... arguments) {
    SetEvent(waiting.get());
    return real(arguments...);
  });
  const Invocation second = Invoke(kDownload, single);
  EXPECT_EQ(WaitForSingleObject(waiting.get(), kPatienceMilliseconds), WAIT_OBJECT_0);
  EXPECT_EQ(application.ReceiveBatch().size(), 1u);
  EXPECT_EQ(application.ReceiveBatch(), kDownloadA);
  second.WaitForSender();
}

TEST_F(Commands, TheWaitOutlastsTheReplacementOfTheBusyInstance) {
  std::optional<DesktopApplication> application(std::in_place);
  Invoke(kCancel, single).WaitForSender();
  const auto close =
      SWAP_IMPORT(Module(), WaitNamedPipeW, [&, first = true](auto real, auto... arguments) mutable {
        if (std::exchange(first, false)) application.reset();
        return real(arguments...);
      });
  const auto reopen = SWAP_IMPORT(Module(), Sleep, [&](auto...) { application.emplace(); });
  Invoke(kDownload, single).WaitForSender();
  ASSERT_TRUE(application && application->HasClient());
  EXPECT_EQ(application->ReceiveBatch(), kDownloadA);
}

TEST_F(Commands, OnlyABusyPipeIsWaitedForAndFiveSecondsInAll) {
  const DesktopApplication application;
  for (const auto& [error, expected] : {std::pair{ERROR_PIPE_BUSY, std::vector<DWORD>{5000, 3000, 1000}},
                                        {ERROR_FILE_NOT_FOUND, {}},
                                        {ERROR_ACCESS_DENIED, {}}}) {
    std::vector<DWORD> waits;
    const ContextMenu menu(Dll(), single);
    const auto refuse = FAIL_IMPORT(Module(), CreateFileW, INVALID_HANDLE_VALUE, error);
    const auto clock = SWAP_IMPORT(Module(), GetTickCount64, [&](auto) { return 2000 * waits.size(); });
    const auto record = SWAP_IMPORT(Module(), WaitNamedPipeW, [&](auto, LPCWSTR, DWORD timeout) {
      waits.push_back(timeout);
      return TRUE;
    });
    menu.Invoke(kDownload).WaitForSender();
    EXPECT_EQ(waits, expected);
  }
}

// The batch is far more than the pipe holds, so the sender is stuck while the application does not read.
TEST_F(Commands, AnApplicationThatStallsAndHangsUpHarmsNobodyEvenAfterTheLibraryIsFreed) {
  DesktopApplication application;
  Selection many(Lines(300, std::wstring(200, L'x')));
  const Invocation invocation = Invoke(kDownload, many);
  EXPECT_EQ(invocation.result, S_OK);
  application.Accept();
  EXPECT_TRUE(application.ReadMessage());

  Unload();
  EXPECT_TRUE(GetModuleHandleW(BuiltLibraryPath().c_str())) << "the sender keeps the library loaded";
  application.Disconnect();
  invocation.WaitForSender();
  EXPECT_FALSE(GetModuleHandleW(BuiltLibraryPath().c_str()));
}

}  // namespace
}  // namespace tallo::test
