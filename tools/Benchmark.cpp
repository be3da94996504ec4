// Times the built DLL from outside. Every figure is a median, and every limit a ratio within this one run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "support/DesktopApplication.h"
#include "support/Registry.h"
#include "support/Selection.h"
#include "support/StandInShell.h"
#include "util/string/strfmt.h"
#include "util/win/Files.h"

namespace tallo::test {
namespace {

using Paths = std::vector<std::wstring>;
// Runs once and returns the milliseconds that count.
using Trial = std::function<double()>;

double Milliseconds(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The trials take turns, so that a change in the machine's load hits all of them alike.
std::vector<double> Medians(int rounds, const std::vector<Trial>& trials) {
  std::vector<std::vector<double>> times(trials.size());
  for (const Trial& warmUp : trials) warmUp();
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < trials.size(); ++i) times[i].push_back(trials[i]());
  }
  std::vector<double> medians;
  for (std::vector<double>& series : times) {
    std::ranges::sort(series);
    medians.push_back(series[series.size() / 2]);
  }
  return medians;
}

void PrintTime(const char* name, double milliseconds) { std::printf("%-46s %9.2f ms\n", name, milliseconds); }

bool PrintRatio(const char* name, double value, double limit) {
  std::printf("%-46s %9.2f x    limit %g%s\n", name, value, limit, value <= limit ? "" : "  EXCEEDED");
  return value <= limit;
}

// The least that any menu must do for these placeholders.
void ReadBare(const Paths& paths) {
  for (const std::wstring& path : paths) {
    GetFileAttributesW(path.c_str());
    const UniqueFile stream(CreateFileW(StatusStreamOf(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    char record[64];
    DWORD count;
    if (!ReadFile(stream.get(), record, sizeof record, &count, nullptr)) {
      Require(false, "reading a status stream");
    }
  }
}

class Benchmark {
 public:
  Benchmark() {
    RecordInstallation(HKEY_CURRENT_USER, temp.path);
    MakeSynchronisedFolder(temp, L"sync");
    // A hundred to a folder, because Wine scans the folder for each new name.
    for (int i = 10'000; i < 20'000; ++i) {
      many.push_back(MakePlaceholder(temp, FormatWString(LR"(sync\%d\%d.txt.cvtl)", i / 100, i), 40));
    }
    few.assign(many.begin(), many.begin() + 1'000);
  }

  bool LargeSelections() {
    const std::vector<double> query = Medians(11, {
                                                      [&] { return Milliseconds([&] { ReadBare(few); }); },
                                                      [&] { return TimeQuery(few); },
                                                      [&] { return TimeQuery(many); },
                                                  });
    const std::vector<double> invoke =
        Medians(11, {[&] { return TimeInvoke(few); }, [&] { return TimeInvoke(many); }});
    PrintTime("bare reads of 1,000 placeholders", query[0]);
    PrintTime("query, 1,000 placeholders", query[1]);
    PrintTime("query, 10,000 placeholders", query[2]);
    PrintTime("InvokeCommand, 1,000 placeholders", invoke[0]);
    PrintTime("InvokeCommand, 10,000 placeholders", invoke[1]);
    bool within = PrintRatio("query against bare reads", query[1] / query[0], 2.5);
    within &= PrintRatio("query, 10,000 against 1,000", query[2] / query[1], 13);
    within &= PrintRatio("InvokeCommand, 10,000 against 1,000", invoke[1] / invoke[0], 13);
    return within;
  }

  void SingleItems() {
    const auto print = [](const char* name, const auto& work) {
      PrintTime(name, Medians(201, {[&] { return Milliseconds(work); }})[0]);
    };
    const auto extract = [&](const ComPtr<IExtractIconW>& handler) {
      Require(ExtractIcons(handler, few[0]).result == S_OK, "extracting an icon");
    };
    Selection one({few[0]});
    print("one-item menu, creation to release",
          [&] { Require(ContextMenu(extension, one).result == 6, "the query"); });
    print("large and small icon, creation to release", [&] { extract(extension.NewIconHandler()); });
    const ComPtr<IExtractIconW> kept = extension.NewIconHandler();
    print("large and small icon, warm cache", [&] { extract(kept); });
  }

 private:
  double TimeQuery(const Paths& paths) {
    Selection selection(paths);
    ContextMenu menu(extension.NewMenuHandler(), &selection);
    const double time = Milliseconds([&] { menu.Query(); });
    Require(menu.Summary() == "share cancel (remove-all)", "the query");
    return time;
  }

  double TimeInvoke(const Paths& paths) {
    Selection selection(paths);
    const ContextMenu menu(extension, selection);
    Invocation invocation{};
    const double time = Milliseconds([&] { invocation = menu.Invoke(kCancel); });
    Require(application.ReceiveBatch().size() == paths.size(), "receiving the command");
    invocation.WaitForSender();
    return time;
  }

  const Apartment apartment;
  const TempFolder temp;
  const RegistrySandbox registry;
  const Extension extension;
  DesktopApplication application;
  Paths few, many;
};

}  // namespace
}  // namespace tallo::test

int main() {
  try {
    tallo::test::Benchmark benchmark;
    const bool withinLimits = benchmark.LargeSelections();
    benchmark.SingleItems();
    return withinLimits ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "benchmark: %s\n", error.what());
    return 1;
  }
}
