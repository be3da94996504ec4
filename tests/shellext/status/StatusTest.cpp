#include "shellext/status/Status.h"

#include <gtest/gtest.h>

#include "support/ImportSwap.h"
#include "support/TempFolder.h"
#include "util/string/strfmt.h"

namespace tallo::test {
namespace {

using namespace std::literals;
using Content = std::optional<std::string>;

// A record of exactly this size, from its entries and an ignored one.
std::string Padded(const std::string& entries, size_t size) {
  const size_t padding = size - entries.size() - "d1:z1234567:e"sv.size();
  return "d" + entries + "1:z" + FormatString("%.7z:", uint64_t{padding}) + std::string(padding, 'x') + "e";
}

TEST(Status, OfAnItem) {
  const std::string progress37 = "\x25\0\0\0\1\0\0\0more"s;
  const struct {
    const char* name;
    Content current, former, progress;
    int status;
    bool isFolder = false;
  } cases[] = {
      {"no stream", {}, {}, {}, -1},
      {"folder", "d10:hmt_statusi42e8:hmt_typei2ee", "d10:hmt_statusi5ee", {}, 40, true},
      {"type alone", "d8:hmt_typei4294967298ee", {}, {}, -1, true},
      {"above 100", "d10:hmt_statusi2147483647ee", {}, {}, 100},
      {"idle", "d10:hmt_statusi-1ee", {}, {}, -1},
      {"negative", "d10:hmt_statusi-5ee", {}, {}, -6},
      {"not an integer", "d10:hmt_status3:abce", {}, {}, 0},
      {"former name", {}, "d10:hmt_statusi99ee", progress37, 95},
      {"an empty stream still decides", "", "d10:hmt_statusi5ee", progress37, -1},
      {"a list", "le", {}, progress37, -1},
      {"progress stream", {}, {}, progress37, 35},
      {"short progress stream", {}, {}, progress37.substr(0, 7), -1},
      {"1 MiB", Padded("10:hmt_statusi5e", 1 << 20), {}, {}, 5},
      {"above 1 MiB", Padded("10:hmt_statusi5e", (1 << 20) + 1), {}, {}, -1},
  };
  for (const auto& c : cases) {
    const TempFolder temp;
    if (c.current) temp.Write(L"a.cvtl:com.corvane.Tallo", *c.current);
    if (c.former) temp.Write(L"a.cvtl:com.hathermoor.tallo", *c.former);
    if (c.progress) temp.Write(L"a.cvtl:DEZAVUV", *c.progress);
    const ItemStatus item = ReadItemStatus(temp / L"a.cvtl");
    EXPECT_EQ(item.status, c.status) << c.name;
    EXPECT_EQ(item.isFolderPlaceholder, c.isFolder) << c.name;
  }
}

TEST(Status, OfAFolder) {
  const struct {
    const char* name;
    Content file, stream, typeStream;
    const wchar_t* expected;  // Type, selective, disabled and owner; null for a failure.
  } cases[] = {
      {"all entries",
       "d31:disable_remove_from_all_devicesi1e4:modei7e5:owner2:\xC3\xA9"
       "4:typei2ee",
       "de",
       {},
       L"2 1 1 \xE9"},
      {"low 32 bits", "d8:brandingi4294967296e4:modei4294967296e4:type1:2e", {}, {}, L"0 0 0 "},
      {"a list", "le", {}, {}, L"0 0 0 "},
      {"second source", {}, "d4:typei3ee", "d4:typei4ee", L"3 0 0 "},
      {"third source", {}, {}, "d4:typei4ee", L"4 0 0 "},
      {"no source", {}, {}, {}, nullptr},
      {"branded", "d8:brandingi1e4:typei2ee", {}, {}, nullptr},
      {"a damaged source still decides", "junk", "de", {}, nullptr},
      {"above 1 MiB", Padded("", (1 << 20) + 1), {}, {}, nullptr},
  };
  for (const auto& c : cases) {
    const TempFolder temp;
    if (c.file) temp.Write(LR"(.tallo\FolderType)", *c.file);
    if (c.stream) temp.Write(LR"(.tallo\ID:com.corvane.Tallo)", *c.stream);
    if (c.typeStream) temp.Write(LR"(.tallo\ID:_TYPE)", *c.typeStream);
    FolderInfo info{9, true, true, L"untouched"};
    EXPECT_EQ(ReadFolderInfo(temp.path, info), c.expected != nullptr) << c.name;
    EXPECT_EQ(FormatWString(L"%d %d %d %s", info.type, info.selective, info.disableRemoveFromAllDevices,
                            info.owner.c_str()),
              c.expected ? c.expected : L"9 1 1 untouched")
        << c.name;
  }
}

TEST(Status, TheOutermostRootHoldsAllButItsMetadata) {
  const TempFolder temp;
  temp.Write(LR"(A\.tallo\ID)");
  temp.Write(LR"(A\B\.tallo\ID)");
  temp.MakeFolder(LR"(C\.tallo\ID)");
  for (const wchar_t* inside : {L"A", LR"(A\B\file.txt)", LR"(A\.TALLO)"}) {
    EXPECT_EQ(FindFolderRoot(temp / inside), temp / L"A") << inside;
  }
  for (const wchar_t* outside : {LR"(A\.tallo\ID)", LR"(C\file.txt)"}) {
    EXPECT_EQ(FindFolderRoot(temp / outside), L"") << outside;
  }
}

TEST(Status, AStreamOnAShareKeepsItsLongForm) {
  const std::wstring name = std::wstring(240, L'x') + L".cvtl";
  std::vector<std::wstring> asked;
  const auto record = SWAP_IMPORT(ThisProgram(), CreateFileW, [&](auto, LPCWSTR path, auto...) {
    asked.push_back(path);
    return INVALID_HANDLE_VALUE;
  });
  ReadItemStatus(LR"(\\srv\share\)" + name);
  EXPECT_EQ(asked.at(0), LR"(\\?\UNC\srv\share\)" + name + L":com.corvane.Tallo");
}

TEST(Status, TheSearchOfAUncPathStartsAtTheShare) {
  for (const std::wstring share : {LR"(\\srv\share)", LR"(\\?\UNC\srv\share)"}) {
    std::vector<std::wstring> asked;
    const auto record = SWAP_IMPORT(ThisProgram(), GetFileAttributesW, [&](auto, LPCWSTR path) {
      asked.push_back(path);
      return INVALID_FILE_ATTRIBUTES;
    });
    FindFolderRoot(share + LR"(\a)");
    EXPECT_EQ(asked, (std::vector{share + LR"(\.tallo\ID)", share + LR"(\a\.tallo\ID)"}));
  }
}

}  // namespace
}  // namespace tallo::test
