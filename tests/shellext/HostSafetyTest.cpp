// The extension runs in other people's processes. These tests try to crash, hang or drain its host.
#include <atomic>
#include <random>
#include <set>
#include <thread>

#include "fs/util/FileHandle.h"
#include "support/ExtensionTest.h"
#include "support/ResourceCounts.h"

namespace tallo::test {
namespace {

// The x86 build may run under an emulator.
constexpr int Rounds(int count) { return sizeof(void*) == 8 ? count : count / 10; }

// The members are initialised in this order because each path builds on the one before: the folder
// has to exist before the placeholder goes into it, and the status stream belongs to the
// placeholder. Tests overwrite folderInfo and status to feed the DLL bad records.
class HostSafety : public ExtensionTest {
 protected:
  std::optional<DesktopApplication> application{std::in_place};
  const std::wstring folderInfo = MakeSynchronisedFolder(temp, L"sync") + LR"(\.tallo\FolderType)";
  const std::wstring placeholder = MakePlaceholder(temp, LR"(sync\a.txt.cvtl)", 40);
  const std::wstring status = StatusStreamOf(placeholder);
  Selection selection{{placeholder}};

  // The menu; the icon must come out too.
  std::string Show() {
    EXPECT_EQ(ExtractIcons(Dll().NewIconHandler(), placeholder, 0).result, S_OK);
    const ContextMenu menu(Dll(), selection);
    EXPECT_EQ(menu.result, 6);
    return menu.Summary();
  }

  // The menu is destroyed at the end of the first statement, so the command has to outlive it. The
  // batch is received before the wait for the sender.
  void MenuCommandAndIcon() {
    const Invocation invocation = ContextMenu(Dll(), selection).Invoke(kCancel);
    Require(application->ReceiveBatch().size() == 1, "receiving the command");
    invocation.WaitForSender();
    Require(ExtractIcons(Dll().NewIconHandler(), placeholder).result == S_OK, "extracting the icon");
  }
};

// Makes one to three random edits. An edit can leave the record empty, and the loop then stops,
// since a remainder by size zero is undefined.
std::string Mutate(std::string record, std::mt19937& random) {
  // Pieces of the record syntax, then two numbers that are too large: 99999999999999999999 exceeds
  // 64 bits, and 4294967296 is 2^32, one more than 32 bits hold.
  const std::string_view pieces[] = {"d",         "l", "e", "i", ":", "-", "0", "9", "99999999999999999999",
                                     "4294967296"};
  for (int edits = 1 + random() % 3; edits > 0 && !record.empty(); --edits) {
    const size_t at = random() % record.size();
    switch (random() % 5) {
      case 0: record[at] = static_cast<char>(random()); break;
      case 1: record.erase(at, 1 + random() % 4); break;
      case 2: record.insert(at, record.substr(random() % record.size())); break;
      case 3: record.resize(at); break;
      default: record.insert(at, pieces[random() % std::size(pieces)]);
    }
  }
  return record;
}

TEST_F(HostSafety, MutatedRecordsGiveANormalOrANeutralResult) {
  const std::string goodStatus = "d10:hmt_statusi42e8:hmt_typei2e1:xl1:ad1:bi7eeee";
  const std::string goodInfo = "d8:brandingi0e4:modei1e5:owner0:4:typei2ee";
  const std::set<std::string> possible = {"share", "share download remove-all", "share download (remove-all)",
                                          "share cancel (remove-all)"};
  std::set<std::string> seen;
  // The fixed seed repeats the same edits in every run, so the round number in a failure message
  // is enough to find its record.
  std::mt19937 random(20261226);
  const auto icons = Dll().NewIconHandler();
  const auto handler = Dll().NewMenuHandler();
  for (int round = 0; round < Rounds(4000); ++round) {
    // Only one record is mutated at a time. Even rounds mutate the status beside good folder
    // information; odd rounds mutate the folder information, with the good status in rounds 1, 5,
    // 9 and the empty record "de" in rounds 3, 7, 11.
    WriteBytes(status, round % 2 == 0 ? Mutate(goodStatus, random) : round % 4 == 1 ? goodStatus : "de");
    WriteBytes(folderInfo, round % 2 == 0 ? goodInfo : Mutate(goodInfo, random));
    ContextMenu menu(handler, &selection);
    ASSERT_EQ(menu.Query(), 6) << "round " << round;
    ASSERT_TRUE(possible.contains(*seen.insert(menu.Summary()).first))
        << "round " << round << ": " << menu.Summary();
    ASSERT_EQ(ExtractIcons(icons, placeholder, 0).result, S_OK) << "round " << round;
  }
  EXPECT_GE(seen.size(), 3u) << "the mutations must reach both good and bad records";
}

TEST_F(HostSafety, DeepNestingDoesNotOverflowTheStack) {
  // A list 400,000 levels deep under the key x. A parser that calls itself for each level would
  // need as many stack frames.
  const std::string nested = "1:x" + std::string(400'000, 'l') + std::string(400'000, 'e');
  // With the final "e" the record is complete and counts; without it the record is cut off and has
  // to be treated as if it said nothing.
  for (const std::string_view end : {"e", ""}) {
    WriteBytes(status, "d10:hmt_statusi40e" + nested + std::string(end));
    EXPECT_EQ(Show(), end.empty() ? "share download remove-all" : "share cancel (remove-all)");
  }
  // The status was last written cut off, so only the folder information decides the menu here.
  for (const std::string_view end : {"e", ""}) {
    WriteBytes(folderInfo, "d4:modei1e" + nested + std::string(end));
    EXPECT_EQ(Show(), end.empty() ? "share" : "share download (remove-all)");
  }
}

TEST_F(HostSafety, HugeRecordsAreDeclinedUnread) {
  const auto grow = [](const std::wstring& path) {
    FileHandle file(path);
    // Three GiB is more than a signed 32-bit size can hold, though an unsigned one can.
    ASSERT_TRUE(file.Open(OpenMode::Update) && file.SetSize(3ull << 30));
  };
  const auto check =
      SWAP_IMPORT(Module(), ReadFile, [](auto real, HANDLE file, void* buffer, DWORD count, auto... rest) {
        EXPECT_LT(count, 100u);
        return real(file, buffer, count, rest...);
      });
  grow(status);
  EXPECT_EQ(Show(), "share download remove-all");
  grow(folderInfo);
  EXPECT_EQ(Show(), "share");
}

TEST_F(HostSafety, EightThreadsMakeTheFirstRequestTogether) {
  constexpr int kThreads = 8;
  constexpr int kRounds = Rounds(20);
  // Taken before Reload(), so that the threads and not this call are the first to use the reloaded
  // library.
  const Picture expected(ExtractIcons(Dll().NewIconHandler(), placeholder).large);
  Reload();
  SwitchLog(true);

  // A manual-reset event stays signalled, so one SetEvent releases the threads that wait now and
  // those that come later.
  const UniqueHandle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<int> ready = 0;
  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      const Apartment own;
      Selection mine({placeholder});
      if (++ready == kThreads) SetEvent(go.get());
      WaitForSingleObject(go.get(), kPatienceMilliseconds);
      for (int round = 0; round < kRounds; ++round) {
        const ContextMenu menu(Dll(), mine);
        EXPECT_EQ(menu.Summary(), "share cancel (remove-all)");
        EXPECT_EQ(menu.Entries().at(1).text, L"Cancel receiving");
        EXPECT_TRUE(Picture(ExtractIcons(Dll().NewIconHandler(), placeholder).large) == expected);
      }
    });
  }
  // Destroying a jthread joins it, so the log is complete before it is read.
  threads.clear();

  const Lines log = LogMessages();
  EXPECT_EQ(std::ranges::count(log, L"=== start ==="), 1);
  EXPECT_EQ(std::ranges::count(log, L"End of menu handler"), kThreads * kRounds);
}

TEST_F(HostSafety, MenusCommandsAndIconsLeakNothing) {
  // A block leaked in each round would add 500, or 50 on x86, twice the limit of kRounds / 2
  // below.
  constexpr size_t kRounds = Rounds(500);
  for (int round = 0; round < 10; ++round) MenuCommandAndIcon();
  const AllocationMeter own(Module());
  const ResourceCounts before = ResourceCounts::Now();
  for (size_t round = 0; round < kRounds; ++round) MenuCommandAndIcon();
  const ResourceCounts after = ResourceCounts::Now();
  EXPECT_EQ(after.gdiObjects, before.gdiObjects);
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_EQ(own.Growth(), 0);
  // For what Windows allocates on the DLL's behalf. A leak adds a block in every round, while the allocator
  // may add a few of its own.
  EXPECT_LT(after.heapBlocks, before.heapBlocks + kRounds / 2);
}

TEST_F(HostSafety, FreeingTheLibraryGivesItsResourcesBack) {
  // Wine's shell32 leaks whenever it is loaded anew. A real shell keeps it loaded.
  const UniqueModule shell32(LoadLibraryW(L"shell32.dll"));
  SwitchLog(true);
  constexpr int kLoads = 5;
  const auto countAfterLoads = [&] {
    for (int round = 0; round < kLoads; ++round) {
      Reload();
      MenuCommandAndIcon();
    }
    // The index serves as a probe: one that the freed copies had kept would move the next free
    // one.
    const DWORD freeTlsIndex = TlsAlloc();
    TlsFree(freeTlsIndex);
    return std::pair(ResourceCounts::Now(), freeTlsIndex);
  };
  const auto [before, tlsBefore] = countAfterLoads();
  // The first call has paid for what a process allocates once, so a difference in the second comes
  // from loading and freeing.
  const auto [after, tlsAfter] = countAfterLoads();
  EXPECT_EQ(tlsAfter, tlsBefore);
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_EQ(after.gdiObjects, before.gdiObjects);
  // The compiler's runtime never frees its own one or two mutexes, of about 20 bytes each.
  EXPECT_LE(after.heapBytes, before.heapBytes + kLoads * 48);
}

TEST_F(HostSafety, ExceptionsAreCaughtInAHostWithTheSharedCompilerRuntime) {
  // The name is all that the library's start-up code looks for.
  const UniqueModule runtime(LoadLibraryW(CopyLibraryTo(L"libgcc_s_dw2-1.dll").c_str()));
  ASSERT_TRUE(runtime);
  Reload();
  // Fetched before malloc is swapped, so that the allocation that fails is inside CreateInstance.
  const auto factory = Dll().Factory(kUserIcon);
  // Only the first allocation fails; later ones go to the real malloc, including any that handling
  // the exception needs.
  const auto noMemory = SWAP_IMPORT(Module(), malloc, [first = true](auto real, size_t size) mutable {
    return std::exchange(first, false) ? nullptr : real(size);
  });
  void* handler;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &handler), E_OUTOFMEMORY);
}

TEST_F(HostSafety, ALackOfMemoryIsAnAnswerNotACrash) {
  // Rounds(10) is 10 or 1, so the stride is 1, which fails each allocation in turn, or 10 on x86,
  // which fails every tenth.
  constexpr int kStride = 10 / Rounds(10);
  int refusals = 0;
  const auto survived = [&](HRESULT result) {
    EXPECT_TRUE(SUCCEEDED(result) || result == E_OUTOFMEMORY) << std::hex << result;
    refusals += result == E_OUTOFMEMORY;
    return SUCCEEDED(result);
  };
  const auto create = [&](int number, REFIID iid, void** out) {
    ComPtr<IClassFactory> factory;
    return survived(Dll().GetClassObject(number, IID_PPV_ARGS(&factory))) &&
           survived(factory->CreateInstance(nullptr, iid, out));
  };

  // Uses everything while one allocation fails. False when there were fewer allocations than that.
  const auto useWithFailure = [&](int doomed) {
    std::atomic<int> allocations = 0;
    // A fresh application for each pass, because no pass here receives the batches sent to it.
    application.emplace();
    const auto noMemory = SWAP_IMPORT(Module(), malloc, [&](auto real, size_t size) {
      return allocations++ == doomed ? nullptr : real(size);
    });
    if (ComPtr<IContextMenu> handler; create(kUserMenu, IID_IContextMenu, &handler)) {
      ContextMenu menu(handler, &selection);
      if (survived(menu.Query())) {
        const Invocation invocation = menu.Invoke(kCancel);
        if (survived(invocation.result)) invocation.WaitForSender();
      }
    }
    if (ComPtr<IExtractIconW> handler; create(kUserIcon, IID_IExtractIconW, &handler)) {
      survived(ExtractIcons(handler, placeholder, 0).result);
    }
    survived(Dll().Install(TRUE, nullptr));
    // The count starts at zero: with 12 allocations, numbered 0 to 11, doomed = 12 strikes none
    // and ends the loop.
    return allocations > doomed;
  };

  // The first pass meets the process's one-time preparations. The second meets the rest, with the log on.
  for (const bool log : {false, true}) {
    SwitchLog(log);
    for (int doomed = 0; useWithFailure(doomed);) doomed += kStride;
  }
  // Guards against a swap that never takes effect, with which the checks above would pass
  // unnoticed.
  EXPECT_GT(refusals, Rounds(100));
}

}  // namespace
}  // namespace tallo::test
