#include "shellext/locale/EnglishTable.h"

#include <algorithm>
#include <array>

namespace tallo {
namespace {

// In the narrow table a NUL ends a string, so this byte stands for a NUL within one.
constexpr char kEmbeddedNul = '\x01';
// The desktop application's file-dialog filter, whose pieces are separated by NULs.
constexpr size_t kReservedFilterId = 10;

// A change here needs the same change in resources/translations/english.txt.
constexpr std::string_view ShownText(size_t id) {
  switch (id) {
    case kStringBytes: return "B";
    case kStringExabytes: return "EB";
    case kStringGigabytes: return "GB";
    case kStringKilobytes: return "kB";
    case kStringMegabytes: return "MB";
    case kStringPetabytes: return "PB";
    case kStringTerabytes: return "TB";
    case kStringCancelReceiving: return "Cancel receiving";
    case kStringRemoveFromAll: return "Remove from all devices";
    case kStringRemoveFromThis: return "Remove from this device";
    case kStringShare: return "Share with %APPNAME%";
    case kStringDownload: return "Tallo to this device";
    default: return {};
  }
}

// Gives `put` the bytes of the table: the strings in id order, each ended by a NUL. The ids that the
// extension never shows belong to the desktop application, and hold "(reserved 007)" and so on.
constexpr void GenerateTable(auto put) {
  const auto putText = [&](std::string_view text) { std::ranges::for_each(text, put); };
  for (size_t id = 0; id < kStringCount; ++id) {
    putText(ShownText(id));
    if (ShownText(id).empty()) {
      putText("(reserved ");
      for (const size_t place : {100, 10, 1}) put(static_cast<char>('0' + id / place % 10));
      put(')');
    }
    if (id == kReservedFilterId) {
      put(kEmbeddedNul);
      putText("*.*");
      put(kEmbeddedNul);
    }
    put('\0');
  }
}

constexpr size_t kTableSize = [] {
  size_t size = 0;
  GenerateTable([&](char) { ++size; });
  return size;
}();

constexpr std::array<char, kTableSize> kEnglishTable = [] {
  std::array<char, kTableSize> table{};
  size_t size = 0;
  GenerateTable([&](char c) { table[size++] = c; });
  return table;
}();

std::array<wchar_t, kTableSize> wideTable;
std::array<std::wstring_view, kStringCount> wideIndex;

}  // namespace

void WidenEnglishTable() {
  std::ranges::copy(kEnglishTable, wideTable.begin());
  wchar_t* start = wideTable.data();
  for (std::wstring_view& text : wideIndex) {
    text = start;
    std::replace(start, start + text.size(), wchar_t{kEmbeddedNul}, L'\0');
    start += text.size() + 1;
  }
}

std::wstring_view EnglishString(size_t id) { return wideIndex[id]; }

std::optional<size_t> ClaimId(std::wstring_view english, std::bitset<kStringCount>& taken) {
  for (size_t id = 0; id < kStringCount; ++id) {
    if (taken[id] || EnglishString(id) != english) continue;
    taken[id] = true;
    return id;
  }
  return std::nullopt;
}

}  // namespace tallo
